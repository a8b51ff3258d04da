// The console log of creator mode: standard output and the error stream
// still reach their descriptors byte for byte, and their last lines are
// kept in order, each stream's unfinished line apart.
#include "ConsoleLog.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole file in binary, so the tests compare exact bytes, including a missing final
// newline.
std::string contentOf(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Descriptors 1 and 2 go to files while it lives.
class RedirectedConsole {
 public:
  // Flushing first sends bytes buffered before the redirection to the real console, not into these
  // files.
  RedirectedConsole() {
    fflush(stdout);
    fflush(stderr);
    // The duplicates let the destructor put the original descriptors 1 and 2 back.
    savedOutput = dup(STDOUT_FILENO);
    savedError = dup(STDERR_FILENO);
    int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(output, STDOUT_FILENO);
    dup2(error, STDERR_FILENO);
    close(output);
    close(error);
  }
  ~RedirectedConsole() {
    // Bytes still buffered must reach the files before the original descriptors return.
    fflush(stdout);
    fflush(stderr);
    dup2(savedOutput, STDOUT_FILENO);
    dup2(savedError, STDERR_FILENO);
    close(savedOutput);
    close(savedError);
    unlink(outputPath.c_str());
    unlink(errorPath.c_str());
  }
  RedirectedConsole(const RedirectedConsole &) = delete;
  RedirectedConsole &operator=(const RedirectedConsole &) = delete;

  // The process id in the path keeps test processes running at once from sharing files.
  std::string outputPath = "/tmp/console_log_test_out_" + std::to_string(getpid());
  std::string errorPath = "/tmp/console_log_test_err_" + std::to_string(getpid());

 private:
  int savedOutput, savedError;
};

TEST(ConsoleLogTest, LinesAreKeptAndTheBytesPassOn) {
  RedirectedConsole console;
  std::vector<std::string> lines;
  {
    // Three finished lines are kept; the unfinished "not ended" comes in addition, giving four
    // lines.
    ConsoleLog log(3);
    printf("Loading script 'world.lua' ... ");
    // Without this flush the half line would stay buffered and reach descriptor 1 only after the
    // error line.
    fflush(stdout);
    fprintf(stderr, "world.lua:7: setColor: 3 arguments, 4 expected\n");
    printf("done.\nlua print: %d\n", 12);
    for (int i = 1; i <= 3; ++i)
      printf("line %d\n", i);
    printf("not ended");
    fflush(stdout);
    // Read inside the block, while the log still exists.
    lines = log.lines();
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"line 1", "line 2", "line 3", "not ended"}));
  EXPECT_EQ(
      contentOf(console.outputPath),
      "Loading script 'world.lua' ... done.\nlua print: 12\nline 1\nline 2\nline 3\nnot ended");
  EXPECT_EQ(contentOf(console.errorPath), "world.lua:7: setColor: 3 arguments, 4 expected\n");
}

TEST(ConsoleLogTest, EachStreamKeepsItsOwnUnfinishedLine) {
  RedirectedConsole console;
  ConsoleLog log(10);
  printf("Loading script 'world.lua' ... ");
  fflush(stdout);
  fprintf(stderr, "world.lua:7: setColor: 3 arguments, 4 expected\n");
  printf("failed.\n");
  fflush(stdout);
  // The error line was finished first, so it comes before the standard output line that
  // "failed.\n" finished later.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"world.lua:7: setColor: 3 arguments, 4 expected",
                                                   "Loading script 'world.lua' ... failed."}));
}

}  // namespace
