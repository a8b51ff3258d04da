// The fatal report's exact text, its error-stream copy and exit status 1,
// and the file existence test.
#include "FatalReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "FatalReportCatcher.h"

namespace {

// The fixed opening of every report, compared whole in ReportText and as a prefix of the caught
// report in HandlerReceivesTheReportText, so a change to the report's wording must be made here
// too.
const std::string preamble =
    "The program aborted unexpectedly. Please send these informations to the developing team for "
    "debug:\n\nLe programme a quitte inopinement. Merci d'envoyer les informations suivantes a "
    "l'equipe de developpement pour corriger le bug :\n\nEl programa se interrumpe "
    "inesperadamente. Por favor enviase estas informaciones a el equipo de programacion para el "
    "depuracion del programa :\n\n";

// One row of ReportText: a null condition or message drops its line from the expected text, and
// the last case has neither line.
struct ReportCase {
  const char *condition;
  int line;
  const char *message;
  // The report from the __LINE__ line to the end, the part that changes from case to case.
  std::string tail;
};

TEST(FatalReportTest, ReportText) {
  const ReportCase cases[] = {
      {"deviceManager == NULL", 42, nullptr,
       "\n__LINE__ 42\n__TIME__ 20:17:39\nProgram version: (unknown)\nCondition: deviceManager == "
       "NULL\n"},
      {nullptr, 7, "Missing GL version",
       "\n__LINE__ 7\n__TIME__ 20:17:39\nProgram version: (unknown)\nMessage: Missing GL "
       "version\n"},
      {"a < b", 0, "both",
       "\n__LINE__ 0\n__TIME__ 20:17:39\nProgram version: (unknown)\nCondition: a < b\nMessage: "
       "both\n"},
      {nullptr, -3, nullptr, "\n__LINE__ -3\n__TIME__ 20:17:39\nProgram version: (unknown)\n"},
  };
  for (const ReportCase &c : cases) {
    // The date, file and time are passed in fixed, so the expected text does not depend on when or
    // where the test was built.
    std::string expected = preamble + "\n__DATE__ May 16 2010\n__FILE__ src/Thing.cpp" + c.tail;
    // The line is printed as given, so 0 and -3 appear unchanged.
    EXPECT_EQ(buildFatalReport("May 16 2010", "src/Thing.cpp", c.condition, c.line, "20:17:39",
                               c.message),
              expected);
  }
}

// The macro passes the condition's source text, and the process ends with 1
// after writing "ERROR : " and the report to the error stream.
TEST(FatalReportDeathTest, AssertWritesReportAndExitsWithOne) {
  // Named deviceManager so that the condition text the macro passes reads "deviceManager != NULL",
  // as the pattern expects.
  int *deviceManager = nullptr;
  int fieldCount = 3;
  EXPECT_EXIT(ASSERT(deviceManager != NULL), testing::ExitedWithCode(1),
              "ERROR : The program aborted unexpectedly\\..*\n\n__DATE__ .*\n__FILE__ "
              ".*FatalReportTest\\.cpp\n__LINE__ [0-9]+\n__TIME__ .*\nProgram version: "
              "\\(unknown\\)\nCondition: deviceManager != NULL\n");
  // The string literal keeps its quotes in the Condition line, escaped as \" in the pattern.
  EXPECT_EXIT(ASSERT(fieldCount == 4 && "three fields"), testing::ExitedWithCode(1),
              "Condition: fieldCount == 4 && \"three fields\"\n");
  EXPECT_EXIT(FATAL("Sprite::Sprite : unknown value of hotSpotAlignment"),
              testing::ExitedWithCode(1),
              "Program version: \\(unknown\\)\nMessage: Sprite::Sprite : unknown value of "
              "hotSpotAlignment\n");
}

// The test hook gets the whole report text, and leaves nothing behind.
TEST(FatalReportTest, HandlerReceivesTheReportText) {
  FatalReportCatcher catcher;
  // The first call's action reaches FATAL and the handler's text is returned; the second call's
  // action checks nothing, so the empty result shows no report is left over from the first.
  std::string report = catcher.reportOf([] { FATAL("caught here"); });
  // rfind with position 0 only matches at the start, so this checks that the report begins with
  // the preamble.
  EXPECT_EQ(report.rfind(preamble, 0), 0u) << report;
  EXPECT_NE(report.find("\nProgram version: (unknown)\nMessage: caught here\n"), std::string::npos)
      << report;
  EXPECT_EQ(catcher.reportOf([] {}), "");
}

TEST(FatalReportDeathTest, WithoutHandlerTheProcessEndsAgain) {
  { FatalReportCatcher catcher; }
  EXPECT_EXIT(FATAL("after the catcher"), testing::ExitedWithCode(1),
              "Message: after the catcher\n");
}

// The address sanitizer's allocator never calls the new handler, so the
// installed handler is called directly here.
TEST(FatalReportDeathTest, FailedAllocationEndsInTheReport) {
  // Everything runs in the death test's child process, so the handler installed here reaches no
  // other test; with no handler the block returns normally and the expectation fails.
  EXPECT_EXIT(
      {
        installOutOfMemoryReport();
        std::new_handler handler = std::get_new_handler();
        if (handler != nullptr)
          handler();
      },
      testing::ExitedWithCode(1), "ERROR : .*\nMessage: out of memory\n");
}

// The prelude runs first, with the check's condition and message, and the
// report follows unchanged when it returns.
TEST(FatalReportDeathTest, PreludeWritesBeforeTheReport) {
  // The prelude is set inside the child process, so later tests still run without it.
  EXPECT_EXIT(
      {
        setFatalReportPrelude([](const char *file, const char *condition, const char *message) {
          // A null condition or message prints as "none"; the pattern's ^ requires this line to be
          // the first thing written to the error stream, before "ERROR : ".
          fprintf(stderr, "prelude: %s / %s / %s\n", file,
                  condition != nullptr ? condition : "none", message != nullptr ? message : "none");
        });
        int count = 3;
        ASSERT_MESSAGE(count == 4, "three");
      },
      testing::ExitedWithCode(1),
      "^prelude: tests/viveri_src/FatalReportTest.cpp / count == 4 / three\nERROR : The program "
      "aborted unexpectedly\\..*\n"
      "Program version: \\(unknown\\)\nCondition: count == 4\nMessage: three\n");
}

TEST(FatalReportTest, PassingCheckDoesNothing) {
  int calls = 0;
  // The check is passed a side effect: calls ends at 1 only if the condition is evaluated once and
  // a true condition does not end the process.
  ASSERT(++calls == 1);
  EXPECT_EQ(calls, 1);
}

TEST(FatalReportTest, FileExists) {
  // mkdtemp replaces the XXXXXX in place, so folder holds the created path afterwards.
  char folder[] = "/tmp/fileExistsXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string dir = folder;
  std::ofstream(dir + "/full.txt") << "data";
  std::ofstream(dir + "/empty.txt");
  std::string unreadable = dir + "/unreadable.txt";
  std::ofstream(unreadable) << "x";
  // Mode 0 makes the file unreadable to its owner; root passes permission checks anyway, hence the
  // isRoot guard below.
  chmod(unreadable.c_str(), 0);
  bool isRoot = geteuid() == 0;

  EXPECT_FALSE(fileExists(""));
  EXPECT_TRUE(fileExists(dir + "/full.txt"));
  // A zero-length file still counts as existing.
  EXPECT_TRUE(fileExists(dir + "/empty.txt"));
  EXPECT_FALSE(fileExists(dir + "/missing.txt"));
  // A folder is not a file here, even though it exists.
  EXPECT_FALSE(fileExists(dir));
  if (!isRoot) {
    EXPECT_FALSE(fileExists(unreadable));
  }

  // The files go first because rmdir only removes an empty folder.
  std::remove((dir + "/full.txt").c_str());
  std::remove((dir + "/empty.txt").c_str());
  std::remove(unreadable.c_str());
  rmdir(folder);
}

}  // namespace
