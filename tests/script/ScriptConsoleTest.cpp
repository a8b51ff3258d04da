// The rate limit of the script's console lines on a clock the test moves:
// the first lines of each second, the count of the dropped ones and the last
// line of a flood, and a flood's end shown by the frame's flush.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ScriptConsole.h"

namespace {

int64_t testNow = 0;
int64_t testClock() {
  return testNow;
}

class ScriptConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testNow = 5000;
    out = tmpfile();
    ASSERT_NE(out, nullptr);
    console.reset(new ScriptConsole(testClock, out));
    console->maxLinesPerSecond = 3;
  }
  void TearDown() override { fclose(out); }

  std::vector<std::string> written() {
    std::vector<std::string> lines;
    rewind(out);
    std::string line;
    for (int c; (c = fgetc(out)) != EOF;) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line.push_back(static_cast<char>(c));
      }
    }
    EXPECT_EQ(line, "") << "a line without its end";
    return lines;
  }

  void printLines(int from, int to) {
    for (int i = from; i <= to; ++i)
      console->line("line " + std::to_string(i));
  }

  FILE *out = nullptr;
  std::unique_ptr<ScriptConsole> console;
};

TEST_F(ScriptConsoleTest, LinesWithinTheRateAllShow) {
  for (int second = 0; second < 3; ++second) {
    printLines(second * 3, second * 3 + 2);
    testNow += 1000;
  }
  console->flush();
  std::vector<std::string> lines = written();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front(), "line 0");
  EXPECT_EQ(lines.back(), "line 8");
}

TEST_F(ScriptConsoleTest, AFloodKeepsItsFirstLinesTheCountAndItsLastLine) {
  printLines(1, 1000);
  // Within the same second nothing more shows.
  testNow += 999;
  console->flushIfDue();
  EXPECT_EQ(written(), (std::vector<std::string>{"line 1", "line 2", "line 3"}));
  // Once it is over, the frame's flush shows the end.
  testNow += 1;
  console->flushIfDue();
  EXPECT_EQ(written(), (std::vector<std::string>{
                           "line 1", "line 2", "line 3",
                           "Console: 996 lines dropped (more than 3 lines a second)", "line 1000"}));
  // The next second has its own lines.
  printLines(1001, 1004);
  console->flush();
  std::vector<std::string> lines = written();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{"line 1001", "line 1002", "line 1003", "line 1004"}));
}

TEST_F(ScriptConsoleTest, ALineAfterTheSecondShowsTheFloodsEndFirst) {
  printLines(1, 5);
  testNow += 1500;
  printLines(6, 6);
  EXPECT_EQ(written(), (std::vector<std::string>{"line 1", "line 2", "line 3",
                                                 "Console: 1 line dropped (more than 3 lines a second)",
                                                 "line 5", "line 6"}));
}

TEST_F(ScriptConsoleTest, OneLineOverTheRateShowsWithoutACount) {
  printLines(1, 4);
  console->flush();
  EXPECT_EQ(written(), (std::vector<std::string>{"line 1", "line 2", "line 3", "line 4"}));
}

TEST_F(ScriptConsoleTest, ALongLineShowsItsStartAndHowMuchWasLeftOut) {
  std::string text(ScriptConsole::maxLineBytes + 10, 'x');
  console->line(text);
  std::vector<std::string> lines = written();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(ScriptConsole::maxLineBytes, 'x') + "... (10 more bytes)");
}

}  // namespace
