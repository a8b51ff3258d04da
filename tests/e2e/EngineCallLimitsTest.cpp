// The four scripts that once filled a player's memory or disk through engine
// calls alone, each against the real game: a loop of draw3DWorld in one
// callback, thousands of new global variables a frame, a growing table saved
// under a new name every frame, and a flood of print lines. Each must end as
// documented, with the game's peak memory well under a gigabyte, the game
// folder's growth bounded and the console's size bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"

namespace {

// The callbacks of the default world's two object types and of the game,
// empty; a case defines the ones it uses after these.
const char *const emptyCallbacks =
    "function lua_getNbObjects() return 2 end\n"
    "function lua_onInitGame() end function lua_onUninitGame() end\n"
    "function lua_loop() end\n"
    "function lua_load_0() end function lua_manage_0() end\n"
    "function lua_draw_0() end function lua_unload_0() end\n"
    "function lua_load_1() end function lua_manage_1() end\n"
    "function lua_draw_1() end function lua_unload_1() end\n";

// Well under a gigabyte, with room for the sanitizers' own memory.
const long maxPeakKilobytes = 768 * 1024;

uintmax_t folderBytes(const std::string &folder) {
  uintmax_t total = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      total += entry.file_size();
  return total;
}

class EngineCallLimitsTest : public testing::Test {
 protected:
  // Starts the game on the script, runs it to its end; the status.
  int run(const std::string &script, int timeoutMs) {
    std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc) << emptyCallbacks
                                                                        << script;
    bytesBefore = folderBytes(game.workingFolder());
    game.start();
    int status = game.waitForExit(timeoutMs);
    EXPECT_GT(game.peakMemoryKilobytes(), 0);
    EXPECT_LT(game.peakMemoryKilobytes(), maxPeakKilobytes);
    return status;
  }
  uintmax_t folderGrowth() { return folderBytes(game.workingFolder()) - bytesBefore; }

  GameProcess game;
  uintmax_t bytesBefore = 0;
};

TEST_F(EngineCallLimitsTest, ALoopOfDraw3DWorldEndsAtTheCallbacksWallTime) {
  EXPECT_EQ(run("function lua_loop()\n"
                "  print(\"looping\")\n"
                "  while true do draw3DWorld() end\n"
                "end\n",
                150000),
            1);
  EXPECT_NE(game.standardError().find(
                "Message: lua ('calling function lua_loop'): world.lua:10: callback time limit: "
                "lua_loop ran for more than 30 s, script and engine calls together, last in "
                "draw3DWorld\n"),
            std::string::npos)
      << game.standardError();
  EXPECT_EQ(countOf(game.standardOutput(), "lua print: looping"), 1);
  EXPECT_LT(folderGrowth(), 100000u);
}

TEST_F(EngineCallLimitsTest, NewGlobalVariablesEveryFrameEndAtTheirLimit) {
  EXPECT_EQ(run("local frame = 0\n"
                "function lua_loop()\n"
                "  frame = frame + 1\n"
                "  for i = 1, 20000 do setGlobalVar(\"v\" .. frame .. \"_\" .. i, i) end\n"
                "  print(\"frame \" .. frame)\n"
                "end\n",
                60000),
            1);
  std::string errors = game.standardError();
  EXPECT_NE(errors.find("world.lua:11: setGlobalVar: global variables limit: at most 65536 names "
                        "and 2097152 bytes of names and values (4 bytes a value)\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Condition: globalVarTable.hasRoomFor(name, length)\n"), std::string::npos);
  // 65536 names at 20000 a frame: the fourth frame ends the game.
  std::string out = game.standardOutput();
  EXPECT_NE(out.find("lua print: frame 3\n"), std::string::npos);
  EXPECT_EQ(out.find("lua print: frame 4\n"), std::string::npos);
  EXPECT_LT(folderGrowth(), 100000u);
}

// Frames 1 to 30 add 2000 names each; every frame saves a new file until
// frame 150, past the run's 64 MB; frame 151 saves a bigger table over the
// first file, frame 152 one too large for a save-game, frame 153 quits.
TEST_F(EngineCallLimitsTest, SavesUnderNewNamesEveryFrameStopAtTheRunsBytes) {
  EXPECT_EQ(run("local frame = 0\n"
                "function lua_loop()\n"
                "  frame = frame + 1\n"
                "  if frame <= 30 then\n"
                "    for i = 1, 2000 do setGlobalVar(\"n\" .. frame .. \"_\" .. i, i) end\n"
                "  end\n"
                "  if frame <= 150 then saveGame(\"spam\" .. frame .. \".sav\")\n"
                "  elseif frame == 151 then setGlobalVar(\"more\", 1) saveGame(\"spam1.sav\")\n"
                "  elseif frame == 152 then\n"
                "    for i = 1, 5000 do setGlobalVar(\"a long name for a big save \" .. i, i) end\n"
                "    saveGame(\"big.sav\")\n"
                "  else print(\"still running\") quitGame() end\n"
                "end\n",
                240000),
            0)
      << game.standardError();
  std::string out = game.standardOutput();
  EXPECT_NE(out.find("lua print: still running\n"), std::string::npos);
  const uintmax_t runBytes = uintmax_t(64) << 20;
  EXPECT_LE(folderGrowth(), runBytes);
  EXPECT_GT(folderGrowth(), runBytes - (uintmax_t(1) << 20));
  EXPECT_NE(out.find("Refused save-game spam150.sav: the save-games of this run would add more "
                     "than the 67108864 bytes they may add to the game folder; nothing was "
                     "saved\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(std::filesystem::exists(game.workingFolder() + "/spam150.sav"));
  // The first save is as it was: 2000 names, the later table refused.
  std::string first = readWhole(game.workingFolder() + "/spam1.sav");
  ASSERT_GE(first.size(), 28u);
  EXPECT_EQ(first.substr(24, 4), std::string("\xd0\x07\0\0", 4));
  EXPECT_NE(out.find("Refused save-game spam1.sav: the save-games of this run"), std::string::npos);
  EXPECT_NE(out.find("Refused save-game big.sav: it would take 1102723 bytes, more than the "
                     "1048576 a save-game may take; nothing was saved\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(std::filesystem::exists(game.workingFolder() + "/big.sav"));
}

TEST_F(EngineCallLimitsTest, AFloodOfPrintLinesKeepsTheConsoleSmall) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run("local frame = 0\n"
                "function lua_loop()\n"
                "  frame = frame + 1\n"
                "  if frame > 50 then quitGame() return end\n"
                "  for i = 1, 20000 do print(\"frame \" .. frame .. \" line \" .. i) end\n"
                "end\n",
                120000),
            0)
      << game.standardError();
  std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  std::string out = game.standardOutput();
  // The first frame's first lines and the last frame's last line.
  EXPECT_NE(out.find("lua print: frame 1 line 1\nlua print: frame 1 line 2\n"), std::string::npos);
  EXPECT_NE(out.find("lua print: frame 50 line 20000\n"), std::string::npos);
  EXPECT_GE(countOf(out, " lines dropped (more than 100 lines a second)\n"), 1);
  // A million lines were printed; at most the rate's lines in each second
  // of the run, besides the game's own lines, reach the console.
  int seconds = static_cast<int>(taken.count()) + 1;
  EXPECT_LE(countOf(out, "lua print: "), 102 * seconds);
  EXPECT_LT(out.size(), 64u * 102 * seconds + 100000) << seconds << " s";
  EXPECT_LT(folderGrowth(), 100000u);
}

}  // namespace
