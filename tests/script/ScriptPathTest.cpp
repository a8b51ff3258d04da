// The game folder rule for script paths, in a throw-away game folder with
// links into and out of it: the refusal of each kind of name, the console
// line of a refused save-game name, and the report of a refused asset path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ScriptPath.h"
#include "script/ScriptTestFolder.h"

namespace {

// The folder member is built before the constructor body runs, and its constructor moves into a
// fresh game folder. So every relative name below is created inside that folder. The outside
// folder is a second temporary folder that the links point into.
class ScriptPathTest : public testing::Test {
 protected:
  ScriptPathTest() {
    // mkdtemp overwrites the XXXXXX in place, so after the call the pattern holds the folder it
    // created.
    char pattern[] = "/tmp/script_path_outside_XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    outside = pattern;
    std::ofstream(outside + "/secret.sav") << "outside";
    EXPECT_EQ(mkdir("sub", 0700), 0);
    EXPECT_EQ(mkdir("sub/deeper", 0700), 0);
    std::ofstream("inside.sav") << "inside";
    std::ofstream("sub/in.sav") << "inside";
    // Relative link targets resolve from the link's own folder. From sub, "../inside.sav" and ".."
    // stay in the game folder, while "../.." goes one level above it. The absolute links all point
    // outside.
    EXPECT_EQ(symlink(outside.c_str(), "out_first"), 0);
    EXPECT_EQ(symlink(outside.c_str(), "sub/out_later"), 0);
    EXPECT_EQ(symlink((outside + "/secret.sav").c_str(), "sub/file_out"), 0);
    EXPECT_EQ(symlink("../inside.sav", "sub/file_in"), 0);
    EXPECT_EQ(symlink("deeper", "sub/folder_in"), 0);
    EXPECT_EQ(symlink("..", "sub/up"), 0);
    EXPECT_EQ(symlink("../..", "sub/up_twice"), 0);
    EXPECT_EQ(symlink("missing_target", "dangling"), 0);
    EXPECT_EQ(mkfifo("pipe", 0600), 0);
  }
  // This runs before the folder member's destructor, which then leaves the game folder and deletes
  // it.
  ~ScriptPathTest() override { std::system(("rm -rf '" + outside + "'").c_str()); }

  ScriptTestFolder folder;
  std::string outside;
};

// An empty refusal means the name is taken. A link that resolves back inside is accepted
// ("sub/up/inside.sav"), but a spelled-out ".." is refused even when it would stay inside
// ("sub/.."). Backslashes and colons are plain characters.
TEST_F(ScriptPathTest, NamesInsideAreTakenAndOthersRefusedWithTheReason) {
  struct {
    std::string name;
    std::string refusal;
  } cases[] = {
      {"inside.sav", ""},
      {"new.sav", ""},
      {"sub/in.sav", ""},
      {"sub/deeper/new.sav", ""},
      {"sub/file_in", ""},
      {"sub/folder_in/new.sav", ""},
      {"sub/up/inside.sav", ""},
      {"name with spaces\\and:colons", ""},
      {"", "the name is empty"},
      {std::string("a.sav\0../x", 10), "the name holds a zero byte"},
      {"/tmp/x.sav", "an absolute path"},
      {"/", "an absolute path"},
      {"../x.sav", "a '..' component"},
      {"sub/../../x.sav", "a '..' component"},
      {"sub/..", "a '..' component"},
      {"./x.sav", "a '.' component"},
      {"sub//x.sav", "an empty component"},
      {"sub/", "an empty component"},
      {"missing/x.sav", "the folder 'missing' does not exist"},
      {"sub/missing/x.sav", "the folder 'sub/missing' does not exist"},
      {"inside.sav/x.sav", "'inside.sav' is not a folder"},
      {"sub", "'sub' is a folder"},
      {"sub/folder_in", "'sub/folder_in' is a folder"},
      {"out_first/x.sav", "'out_first' leads out of the game folder"},
      {"out_first/secret.sav", "'out_first' leads out of the game folder"},
      {"sub/out_later/x.sav", "'sub/out_later' leads out of the game folder"},
      {"sub/file_out", "'sub/file_out' leads out of the game folder"},
      {"sub/up_twice/x.sav", "'sub/up_twice' leads out of the game folder"},
      {"dangling", "'dangling' is a link that leads nowhere"},
      {"pipe", "'pipe' is not a regular file"},
  };
  // The zero-byte case is built with an explicit length of 10. A plain C string would stop at the
  // zero and give just "a.sav".
  for (const auto &c : cases) {
    // The case name goes through ScriptPath::printable before being used as the trace label,
    // because one name holds a zero byte.
    SCOPED_TRACE(ScriptPath::printable(c.name));
    EXPECT_EQ(ScriptPath::refusalOf(c.name), c.refusal);
  }
}

// Only refusals print a line, so the accepted "sub/in.sav" adds nothing. The expected text shows
// the zero byte and the newline each printed as '?'.
TEST_F(ScriptPathTest, RefusedSaveNamePrintsOneLine) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(ScriptPath::isSaveNameAllowed("sub/in.sav"));
  EXPECT_FALSE(ScriptPath::isSaveNameAllowed("sub/out_later/x.sav"));
  EXPECT_FALSE(ScriptPath::isSaveNameAllowed(std::string("a\0\n", 3)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Refused save-game name 'sub/out_later/x.sav': 'sub/out_later' leads out of the "
            "game folder\n"
            "Refused save-game name 'a?" "?': the name holds a zero byte\n");
}

// A taken asset path returns normally. A refused one ends the process with code 1. literal()
// escapes the '.' and other regex signs in the expected message.
TEST_F(ScriptPathTest, RefusedAssetPathEndsInTheReportNamingIt) {
  ScriptPath::checkAssetPath("inside.sav");
  EXPECT_EXIT(ScriptPath::checkAssetPath("out_first/secret.sav"), testing::ExitedWithCode(1),
              literal("Message: Refused asset path 'out_first/secret.sav': 'out_first' leads "
                      "out of the game folder"));
}

}  // namespace
