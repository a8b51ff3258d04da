// The strict reader of "game.conf": what a good file opens, and the message
// naming the line of each kind of malformed one.
#include "GameConf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "script/ScriptTestFolder.h"

namespace {

// One accepted text, whether it has a libraries line, and the names expected back.
struct GoodCase {
  const char *text;
  bool isLibrariesLineGiven;
  std::vector<std::string> libraries;
};

TEST(GameConfTest, GoodFilesNameTheirLibrariesInTheirOwnOrder) {
  // Names come back in the fixed order base, string, math, table, not the file's: "table,base"
  // yields base then table. Spaces, tabs and a trailing carriage return around the key and the
  // names are dropped, and '#' lines and blank lines are skipped.
  const GoodCase cases[] = {
      {"", false, {}},
      {"# libraries = base\n\n   \t\n", false, {}},
      {"libraries = base, string, math, table\n", true, {"base", "string", "math", "table"}},
      {"libraries=table,base", true, {"base", "table"}},
      {"  libraries   =   math  \r\n", true, {"math"}},
      {"# my game\nlibraries = string\n# the end\n", true, {"string"}},
      {"\tlibraries = string ,math\t\n", true, {"string", "math"}},
  };
  for (const GoodCase &c : cases) {
    SCOPED_TRACE(c.text);
    GameConf conf;
    std::string error;
    // parse returns false and fills error on a bad text; streaming error into the assertion shows
    // why it failed.
    ASSERT_TRUE(GameConf::parse(c.text, conf, error)) << error;
    EXPECT_EQ(conf.isLibrariesLineGiven, c.isLibrariesLineGiven);
    EXPECT_EQ(conf.libraries, c.libraries);
  }
}

struct BadCase {
  const char *text;
  const char *error;
};

TEST(GameConfTest, MalformedFilesNameTheLine) {
  // Each message gives the 1-based line. The key is case-sensitive, a space inside a name is not a
  // separator, and a byte that cannot be shown appears as '?'.
  const BadCase cases[] = {
      {"librarys = base\n", "game.conf:1: unknown key 'librarys' (the one key is 'libraries')"},
      {"# fine\n\nLibraries = base\n",
       "game.conf:3: unknown key 'Libraries' (the one key is 'libraries')"},
      {"libraries base\n", "game.conf:1: not a 'key = value' line: 'libraries base'"},
      {"= base\n", "game.conf:1: not a 'key = value' line: '= base'"},
      {"libraries = base\nlibraries = math\n",
       "game.conf:2: 'libraries' given again (first on line 1)"},
      {"libraries = base, io\n",
       "game.conf:1: unknown library 'io' (the libraries are base, string, math, table)"},
      {"libraries = base, debug, os\n",
       "game.conf:1: unknown library 'debug' (the libraries are base, string, math, table)"},
      {"libraries =\n",
       "game.conf:1: 'libraries' names no library (the libraries are base, string, math, table)"},
      {"libraries = base,\n", "game.conf:1: an empty name in the list of libraries"},
      {"libraries = base,,math\n", "game.conf:1: an empty name in the list of libraries"},
      {"libraries = string, string\n", "game.conf:1: the library 'string' is named twice"},
      {"libraries = base string\n",
       "game.conf:1: unknown library 'base string' (the libraries are base, string, math, "
       "table)"},
      {"libraries = base\x01\n",
       "game.conf:1: unknown library 'base?' (the libraries are base, string, math, table)"},
  };
  for (const BadCase &c : cases) {
    SCOPED_TRACE(c.text);
    GameConf conf;
    std::string error;
    EXPECT_FALSE(GameConf::parse(c.text, conf, error));
    EXPECT_EQ(error, c.error);
    // Nothing is kept from a failed parse, not even names already read, as in "base, io".
    EXPECT_TRUE(conf.libraries.empty());
  }
  // A zero byte, and a line quoted only in part.
  GameConf conf;
  std::string error;
  // The length 19 keeps the zero byte inside the string; without it the text would end at that
  // byte.
  EXPECT_FALSE(GameConf::parse(std::string("libraries = base\0x\n", 19), conf, error));
  EXPECT_EQ(error, "game.conf:1: not a 'key = value' line: 'libraries = base?x'");
  // A 100-character line is quoted as its first 60 characters followed by "...".
  EXPECT_FALSE(GameConf::parse(std::string(100, 'x') + "\n", conf, error));
  EXPECT_EQ(error, "game.conf:1: not a 'key = value' line: '" + std::string(60, 'x') + "...'");
}

TEST(GameConfTest, FilesThatAreMissingOrCannotBeRead) {
  ScriptTestFolder folder;
  GameConf conf;
  std::string error;
  // With no file written yet, read succeeds and reports no libraries line, as an empty file would.
  // Errors from read begin with the path it was given, not game.conf.
  EXPECT_TRUE(GameConf::read("game.conf", conf, error));
  EXPECT_FALSE(conf.isLibrariesLineGiven);
  folder.writeFile("game.conf", "libraries = math\n");
  EXPECT_TRUE(GameConf::read("game.conf", conf, error));
  EXPECT_EQ(conf.libraries, std::vector<std::string>{"math"});
  // A directory named like a settings file exists but cannot be read as one.
  ASSERT_EQ(mkdir("folder.conf", 0755), 0);
  EXPECT_FALSE(GameConf::read("folder.conf", conf, error));
  EXPECT_EQ(error, "folder.conf: cannot be read");
  folder.writeFile("big.conf", std::string(70000, '#'));
  EXPECT_FALSE(GameConf::read("big.conf", conf, error));
  EXPECT_EQ(error, "big.conf: larger than 64 KB, not a settings file");
}

}  // namespace
