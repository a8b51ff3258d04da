// The editor key lists that make the example worlds: each line's stroke
// (the typed code, the held key, the count), the lines that carry no key,
// and the line a mistake is reported on.
#include "EditorKeyList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "KeyboardManager.h"

namespace {

// Reads the text as a key list file; the error, "" when it was read.
std::string readList(const std::string &text, EditorKeyList &list) {
  char path[] = "/tmp/editor-keys-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0)
    return "no temporary file";
  close(fd);
  std::ofstream(path) << text;
  std::string error;
  bool isRead = list.read(path, error);
  std::remove(path);
  if (isRead)
    return "";
  // Without the temporary file's name.
  return error.substr(error.find(':') + 1);
}

TEST(EditorKeyListTest, EachLineIsOneStroke) {
  struct Case {
    const char *line;
    int typedCode, heldCode, nbTimes;
  } cases[] = {
      {"space", ' ', -1, 1},
      {"x", 'x', -1, 1},
      {"Left*3", keyCodeLeft, -1, 3},
      {"  Page_Down   # down one cube", keyCodePageDown, -1, 1},
      {"F2+Delete", 127, keyCodeF1 + 1, 1},
      {"F3+Page_Up*3", keyCodePageUp, keyCodeF1 + 2, 3},
      {"2+g", 'g', '2', 1},
  };
  for (const Case &c : cases) {
    EditorKeyList list;
    ASSERT_EQ(readList(c.line, list), "") << c.line;
    ASSERT_EQ(list.strokes.size(), 1u) << c.line;
    EXPECT_EQ(list.strokes[0].typedCode, c.typedCode) << c.line;
    EXPECT_EQ(list.strokes[0].heldCode, c.heldCode) << c.line;
    EXPECT_EQ(list.strokes[0].nbTimes, c.nbTimes) << c.line;
  }
}

TEST(EditorKeyListTest, CommentsBlankLinesAndPicturesCarryNoKey) {
  EditorKeyList list;
  ASSERT_EQ(readList("# a comment\n\n   \npicture editor_path\npicture near 6\ns\n", list), "");
  ASSERT_EQ(list.strokes.size(), 1u);
  EXPECT_EQ(list.strokes[0].typedCode, 's');
}

TEST(EditorKeyListTest, AMistakeIsReportedWithItsLine) {
  struct Case {
    const char *text;
    const char *error;
  } cases[] = {
      {"space\nUpp\n", "2: 'Upp' is not a key name this list knows"},
      {"Up*0\n", "1: a count after '*' is a whole number from 1 to 999"},
      {"Up*\n", "1: a count after '*' is a whole number from 1 to 999"},
      {"space\n\nF9+Up\n", "3: 'F9' is not a key the editor reads as held"},
      {"A\n", "1: 'A' is not a key name this list knows"},
  };
  for (const Case &c : cases) {
    EditorKeyList list;
    EXPECT_EQ(readList(c.text, list), c.error) << c.text;
  }
}

}  // namespace
