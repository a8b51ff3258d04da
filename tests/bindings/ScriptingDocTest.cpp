// The documentation for game makers against the code and the files it
// quotes: the script writers' reference (docs/SCRIPTING.md) names the
// library's functions in registration order, and every block of lines that
// a page quotes from a file (the walk through the default script, the
// tutorial's steps) still stands in that file, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LuaFuncs.h"

namespace {

// A heading "### N. `name(...)`": its number and name; false for any other
// line.
bool parseHeading(const std::string &line, int &number, std::string &name) {
  const std::string start = "### ";
  if (line.compare(0, start.size(), start) != 0)
    return false;
  size_t at = start.size();
  size_t digits = at;
  while (at < line.size() && isdigit(static_cast<unsigned char>(line[at])))
    ++at;
  if (at == digits || line.compare(at, 3, ". `") != 0)
    return false;
  number = std::stoi(line.substr(digits, at - digits));
  size_t open = line.find('(', at + 3);
  if (open == std::string::npos || line.back() != '`' || line[line.size() - 2] != ')')
    return false;
  name = line.substr(at + 3, open - (at + 3));
  return true;
}

std::vector<std::string> linesOf(const std::string &path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line))
    lines.push_back(line);
  return lines;
}

void readHeadings(std::vector<std::string> &names, std::vector<int> &numbers) {
  std::vector<std::string> lines = linesOf(SCRIPTING_DOC_PATH);
  ASSERT_FALSE(lines.empty()) << SCRIPTING_DOC_PATH;
  for (const std::string &line : lines) {
    int number = 0;
    std::string name;
    if (parseHeading(line, number, name)) {
      numbers.push_back(number);
      names.push_back(name);
    }
  }
}

TEST(ScriptingDocTest, FunctionHeadingsFollowTheRegistrationTable) {
  std::vector<std::string> names;
  std::vector<int> numbers;
  readHeadings(names, numbers);
  std::vector<std::string> registered;
  for (int i = 0; i < nbScriptFunctions; ++i)
    registered.push_back(scriptFunctions[i].name);
  EXPECT_EQ(names, registered);
  for (size_t i = 0; i < numbers.size(); ++i)
    EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << names[i];
}

// A block of lines a page quotes: the line "<!-- lines of PATH -->" (PATH
// from the project's root), then a fenced block whose lines stand in that
// file in the same order; a line "..." stands for lines left out.
struct QuotedBlock {
  std::string path;
  int markerLine = 0;  // from 1
  std::vector<std::string> lines;
  bool isClosed = false;
};

std::vector<QuotedBlock> quotedBlocks(const std::vector<std::string> &page) {
  const std::string start = "<!-- lines of ", end = " -->";
  std::vector<QuotedBlock> blocks;
  for (size_t i = 0; i < page.size(); ++i) {
    const std::string &line = page[i];
    if (line.compare(0, start.size(), start) != 0 || line.size() < start.size() + end.size() ||
        line.compare(line.size() - end.size(), end.size(), end) != 0)
      continue;
    QuotedBlock block;
    block.path = line.substr(start.size(), line.size() - start.size() - end.size());
    block.markerLine = static_cast<int>(i) + 1;
    // The fence comes right after the marker.
    if (i + 1 < page.size() && page[i + 1].compare(0, 3, "```") == 0)
      for (size_t j = i + 2; j < page.size() && !block.isClosed; ++j) {
        if (page[j].compare(0, 3, "```") == 0)
          block.isClosed = true;
        else
          block.lines.push_back(page[j]);
      }
    blocks.push_back(block);
  }
  return blocks;
}

bool isBlank(const std::string &line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// The first quoted line that does not stand in the file right after the
// line quoted before it, "" when every one does. A line "..." lets the next
// one stand anywhere further on; blank lines count on neither side.
std::string firstLineNotFound(const std::vector<std::string> &file,
                              const std::vector<std::string> &quoted) {
  size_t at = 0;
  bool isGapAllowed = true;
  for (const std::string &line : quoted) {
    if (isBlank(line))
      continue;
    if (line == "...") {
      isGapAllowed = true;
      continue;
    }
    while (at < file.size() && isBlank(file[at]))
      ++at;
    while (isGapAllowed && at < file.size() && file[at] != line)
      ++at;
    if (at == file.size() || file[at] != line)
      return line;
    ++at;
    isGapAllowed = false;
  }
  return "";
}

TEST(ScriptingDocTest, AQuotedLineIsFoundOnlyWhereItStandsInTheFile) {
  const std::vector<std::string> file = {"function lua_loop()", "  clearBackground()", "",
                                         "  draw3DWorld()", "end"};
  struct Case {
    std::vector<std::string> quoted;
    std::string expected;
  } cases[] = {
      {{"function lua_loop()", "  clearBackground()"}, ""},
      {{"function lua_loop()", "...", "", "end"}, ""},
      {{"  clearBackground()", "  draw3DWorld()"}, ""},
      // Lines left out without "...".
      {{"function lua_loop()", "  draw3DWorld()"}, "  draw3DWorld()"},
      // A line changed in the file, or quoted with other indentation.
      {{"function lua_loop()", "  drawSpriteFullscreenStretched(title)"},
       "  drawSpriteFullscreenStretched(title)"},
      {{"clearBackground()"}, "clearBackground()"},
      // Lines quoted in another order than the file's.
      {{"  draw3DWorld()", "  clearBackground()"}, "  clearBackground()"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(firstLineNotFound(file, c.quoted), c.expected) << testing::PrintToString(c.quoted);
}

class QuotedFilesTest : public testing::TestWithParam<const char *> {};

TEST_P(QuotedFilesTest, EveryQuotedLineStandsInItsFile) {
  const std::string page = std::string(SOURCE_TREE_PATH) + "/" + GetParam();
  std::vector<QuotedBlock> blocks = quotedBlocks(linesOf(page));
  EXPECT_FALSE(blocks.empty()) << page << " quotes no file";
  for (const QuotedBlock &block : blocks) {
    std::string where = page + ":" + std::to_string(block.markerLine) + " quotes " + block.path;
    ASSERT_TRUE(block.isClosed) << where << ": no fenced block after the marker";
    EXPECT_FALSE(block.lines.empty()) << where;
    std::vector<std::string> file = linesOf(std::string(SOURCE_TREE_PATH) + "/" + block.path);
    ASSERT_FALSE(file.empty()) << where << ": the file is missing or empty";
    EXPECT_EQ(firstLineNotFound(file, block.lines), "")
        << where << ": this line is not in the file (or not in this order)";
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, QuotedFilesTest,
                         testing::Values("docs/SCRIPTING.md", "docs/FIRST_GAME.md"));

// The walk through says how long the default script is ("in about N
// lines"): within a tenth of its real length.
TEST(ScriptingDocTest, WalkThroughGivesTheDefaultScriptsLength) {
  const std::string phrase = "is a complete small game in about ";
  int stated = 0;
  std::vector<std::string> page = linesOf(SCRIPTING_DOC_PATH);
  for (size_t i = 0; i + 1 < page.size() && stated == 0; ++i) {
    std::string text = page[i] + " " + page[i + 1];
    size_t at = text.find(phrase);
    if (at != std::string::npos)
      stated = std::atoi(text.c_str() + at + phrase.size());
  }
  ASSERT_GT(stated, 0) << "no \"" << phrase << "N lines\" in " << SCRIPTING_DOC_PATH;
  int real = static_cast<int>(linesOf(std::string(SOURCE_TREE_PATH) + "/data/world.lua").size());
  EXPECT_LE(std::abs(stated - real) * 10, real) << "stated " << stated << ", the script has " << real;
}

}  // namespace
