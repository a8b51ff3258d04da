// Save-game bytes, their checks, and the file write that never leaves a half
// file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "GlobalVarTable.h"
#include "SaveGame.h"
#include "SaveGameQuota.h"

namespace {

// Copies the float's bits through memcpy and emits them lowest byte first, so the expected bytes
// do not depend on host byte order: 1.0f, bits 0x3F800000, becomes 00 00 80 3F.
std::string floatBytes(float f) {
  uint32_t v;
  memcpy(&v, &f, 4);
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return bytes;
}

std::string intBytes(int32_t value) {
  // The cast keeps the two's complement bits: -7 becomes F9 FF FF FF in the same low-byte-first
  // order.
  uint32_t v = static_cast<uint32_t>(value);
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return bytes;
}

// The fixed 24-byte head of a save-game: position, heading and pitch as floats, then the movement
// type.
std::string playerPart(float x, float y, float z, float heading, float pitch, int32_t type) {
  return floatBytes(x) + floatBytes(y) + floatBytes(z) + floatBytes(heading) + floatBytes(pitch) +
         intBytes(type);
}

TEST(SaveGameTest, BytesArePlayerPartThenVariables) {
  SaveGamePlayer player;
  player.position = Float3(1.5f, -2.f, 300.25f);
  player.heading = 45.f;
  player.pitch = -10.f;
  player.mvtType = 2;
  GlobalVarTable vars;
  vars.setGlobalVar("b", 1);
  vars.setGlobalVar("a", -7);
  // After the player part come the variable count, then per variable its name length, name and
  // value; "a" comes before "b" although set later, following the map's name order.
  std::string expected = playerPart(1.5f, -2.f, 300.25f, 45.f, -10.f, 2) + intBytes(2) +
                         intBytes(1) + "a" + intBytes(-7) + intBytes(1) + "b" + intBytes(1);
  std::string bytes = buildSaveGame(player, vars);
  EXPECT_EQ(bytes, expected);

  SaveGamePlayer read;
  GlobalVarTable readVars;
  // This extra variable is gone after parsing, so a successful parse replaces the table rather
  // than merging into it.
  readVars.setGlobalVar("later", 3);
  ASSERT_TRUE(parseSaveGame(bytes, read, readVars));
  EXPECT_EQ(read.position, player.position);
  EXPECT_EQ(read.heading, 45.f);
  EXPECT_EQ(read.pitch, -10.f);
  EXPECT_EQ(read.mvtType, 2);
  EXPECT_EQ(readVars.vars, vars.vars);
}

TEST(SaveGameTest, DamagedFilesChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"player part cut", playerPart(1, 2, 3, 4, 5, 0).substr(0, 23)},
      {"movement type 4", playerPart(1, 2, 3, 4, 5, 4)},
      {"movement type -1", playerPart(1, 2, 3, 4, 5, -1)},
      {"position not a number", playerPart(nan, 2, 3, 4, 5, 0)},
      {"heading infinite", playerPart(1, 2, 3, inf, 5, 0)},
      {"pitch infinite", playerPart(1, 2, 3, 4, -inf, 0)},
      {"name longer than the file",
       playerPart(1, 2, 3, 4, 5, 0) + intBytes(1) + intBytes(99) + "a"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SaveGamePlayer player;
    player.position = Float3(7, 8, 9);
    GlobalVarTable vars;
    vars.setGlobalVar("kept", 1);
    // Every damaged input must return false and leave both the player and the table exactly as
    // they were.
    EXPECT_FALSE(parseSaveGame(c.bytes, player, vars));
    EXPECT_EQ(player.position, Float3(7, 8, 9));
    EXPECT_EQ(vars.vars, (std::map<std::string, int32_t>{{"kept", 1}}));
  }
}

TEST(SaveGameTest, FileEndingAfterPlayerPartEmptiesTheTable) {
  SaveGamePlayer player;
  GlobalVarTable vars;
  vars.setGlobalVar("gone", 1);
  // No count follows the player part; that still parses, and the table ends up empty.
  ASSERT_TRUE(parseSaveGame(playerPart(1, 2, 3, 4, 5, 3), player, vars));
  EXPECT_TRUE(vars.vars.empty());
  EXPECT_EQ(player.mvtType, 3);
}

class SaveGameFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the new folder's name; each test
    // gets its own folder, removed whole in TearDown.
    char pattern[] = "/tmp/savegame_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string folder;
};

TEST_F(SaveGameFileTest, WriteReplacesTheFileAndLeavesNoTemporary) {
  std::string name = folder + "/save.sav";
  ASSERT_TRUE(writeFileAtomically(name, "old"));
  // Nine bytes with a NUL in the middle check that the write is not cut at the NUL.
  ASSERT_TRUE(writeFileAtomically(name, std::string("new\0bytes", 9)));
  std::string bytes;
  ASSERT_TRUE(readWholeFile(name, bytes));
  EXPECT_EQ(bytes, std::string("new\0bytes", 9));
  // Exactly one entry left: the save itself, with no temporary beside it.
  EXPECT_EQ(std::system(("test $(ls '" + folder + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(SaveGameFileTest, UnwritableTargetsFailAndKeepTheOldFile) {
  std::string name = folder + "/save.sav";
  ASSERT_TRUE(writeFileAtomically(name, "old"));
  EXPECT_FALSE(writeFileAtomically(folder + "/missing/save.sav", "x"));
  EXPECT_FALSE(writeFileAtomically("", "x"));
  // A directory is not replaced by a save-game.
  ASSERT_EQ(mkdir((folder + "/dir").c_str(), 0755), 0);
  EXPECT_FALSE(writeFileAtomically(folder + "/dir", "x"));
  struct stat info;
  ASSERT_EQ(stat((folder + "/dir").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  std::string bytes;
  ASSERT_TRUE(readWholeFile(name, bytes));
  EXPECT_EQ(bytes, "old");
  // Two entries, save.sav and dir: the failed writes left nothing behind.
  EXPECT_EQ(std::system(("test $(ls '" + folder + "' | wc -l) -eq 2").c_str()), 0);
}

TEST_F(SaveGameFileTest, DirectoriesAndMissingFilesAreNotRead) {
  std::string bytes = "unchanged";
  EXPECT_FALSE(readWholeFile(folder, bytes));
  EXPECT_FALSE(readWholeFile(folder + "/none", bytes));
  EXPECT_EQ(bytes, "unchanged");
}

// A save's growth is what it adds to the folder: a new file all its bytes,
// a file written again only what it grew by.
TEST_F(SaveGameFileTest, GrowthIsWhatTheFolderGains) {
  std::string name = folder + "/save.sav";
  EXPECT_EQ(SaveGameQuota::growthOf(name, 40), 40u);
  ASSERT_TRUE(writeFileAtomically(name, std::string(40, 'x')));
  EXPECT_EQ(SaveGameQuota::growthOf(name, 60), 20u);
  // Growth never goes negative: a 30-byte rewrite of a 40-byte file counts 0.
  EXPECT_EQ(SaveGameQuota::growthOf(name, 30), 0u);
}

// One file's bound, then the run's: once the run added its bytes, a save
// that grows the folder is refused while one that does not still goes.
TEST(SaveGameQuotaTest, RefusesPastEitherBound) {
  // The first bound limits one file, the second what the run adds; refusalOf takes a file's size
  // and its growth and returns "" when both fit.
  SaveGameQuota quota(100, 150);
  EXPECT_EQ(quota.refusalOf(100, 100), "");
  EXPECT_EQ(quota.refusalOf(101, 0), "it would take 101 bytes, more than the 100 a save-game may take");
  quota.recordAdded(100);
  // 100 already recorded plus 50 reaches 150 exactly and is allowed; 51 would make 151.
  EXPECT_EQ(quota.refusalOf(50, 50), "");
  EXPECT_EQ(quota.refusalOf(51, 51),
            "the save-games of this run would add more than the 150 bytes they may add to the "
            "game folder");
  quota.recordAdded(50);
  // With the run bound used up, a save of growth 0 still goes, and growth 1 gives the same
  // run-bound message.
  EXPECT_EQ(quota.refusalOf(100, 0), "");
  EXPECT_EQ(quota.refusalOf(100, 1), quota.refusalOf(51, 51));
  EXPECT_TRUE(quota.isLoadable(100));
  // isLoadable follows the 100-byte file bound: 100 loads and 101 does not, even with the run
  // bound used up.
  EXPECT_FALSE(quota.isLoadable(101));
}

}  // namespace
