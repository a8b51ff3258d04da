// A world's script confined and bounded, end to end with the real game: save
// names outside the game folder refused with a console line while the game
// goes on, asset paths outside it ending in the report that names them, and
// callbacks that loop for ever or allocate without end ending with status 1
// and the report naming the callback; and the limits on what engine calls
// can take (wall time, global variables, save-games, the console).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "GameProcess.h"

namespace {

// The callbacks of the default world's two object types and of the game,
// empty; a case defines the one it tests after these.
const char *const emptyCallbacks =
    "function lua_getNbObjects() return 2 end\n"
    "function lua_onInitGame() end function lua_onUninitGame() end\n"
    "function lua_loop() end\n"
    "function lua_load_0() end function lua_manage_0() end\n"
    "function lua_draw_0() end function lua_unload_0() end\n"
    "function lua_load_1() end function lua_manage_1() end\n"
    "function lua_draw_1() end function lua_unload_1() end\n";

// A folder outside the game folder holding "secret.sav", removed at the end.
class OutsideFolder {
 public:
  OutsideFolder() {
    char pattern[] = "/tmp/cubeworld-outside-XXXXXX";
    EXPECT_NE(mkdtemp(pattern), nullptr);
    path = pattern;
    std::ofstream(path + "/secret.sav") << "outside";
  }
  ~OutsideFolder() { std::filesystem::remove_all(path); }
  OutsideFolder(const OutsideFolder &) = delete;
  OutsideFolder &operator=(const OutsideFolder &) = delete;

  void addCopyOf(const std::string &file, const std::string &name) {
    std::filesystem::copy(file, path + "/" + name);
  }

  // The same files with the same contents and times as when taken.
  std::map<std::string, std::string> state() const {
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(path))
      files[entry.path().filename().string()] =
          readWhole(entry.path().string()) + "@" +
          std::to_string(entry.last_write_time().time_since_epoch().count());
    return files;
  }

  std::string path;
};

// Links out of the game folder at its first and at a later step, and a folder.
void makeLinksOut(const std::string &work, const OutsideFolder &outside) {
  std::filesystem::create_directory(work + "/sub");
  std::filesystem::create_directory(work + "/afolder");
  std::filesystem::create_directory_symlink(outside.path, work + "/out_first");
  std::filesystem::create_directory_symlink(outside.path, work + "/sub/out_later");
}

struct SaveName {
  std::string name;
  std::string refusal;  // "" when the name is inside
};

TEST(ScriptSaveNameTest, NamesOutsideAreRefusedWithOneLineAndTheGameGoesOn) {
  GameProcess game;
  OutsideFolder outside;
  std::string work = game.workingFolder();
  makeLinksOut(work, outside);
  std::map<std::string, std::string> outsideBefore = outside.state();
  const SaveName names[] = {
      {"inside.sav", ""},
      {"sub/inside.sav", ""},
      {"../up.sav", "a '..' component"},
      {"sub/../../up.sav", "a '..' component"},
      {outside.path + "/absolute.sav", "an absolute path"},
      {"out_first/x.sav", "'out_first' leads out of the game folder"},
      {"out_first/secret.sav", "'out_first' leads out of the game folder"},
      {"sub/out_later/x.sav", "'sub/out_later' leads out of the game folder"},
      {"", "the name is empty"},
      {"afolder", "'afolder' is a folder"},
      {"missing/x.sav", "the folder 'missing' does not exist"},
  };
  // One name per frame: saves first, then loads of the same names, then the
  // end of the game.
  std::string list;
  for (const SaveName &n : names)
    list += "\"" + n.name + "\", ";
  std::ofstream(work + "/world.lua", std::ios::trunc)
      << emptyCallbacks << "local names = {" << list << "}\n"
      << "local step = 0\n"
         "function lua_loop()\n"
         "  step = step + 1\n"
         "  if step <= #names then saveGame(names[step])\n"
         "  elseif step <= 2 * #names then loadGame(names[step - #names])\n"
         "  elseif step == 2 * #names + 1 then print(\"still running\")\n"
         "  else quitGame() end\n"
         "end\n";
  game.start();
  ASSERT_EQ(game.waitForExit(60000), 0) << game.standardError();
  std::string out = game.standardOutput();
  EXPECT_EQ(countOf(out, "Refused save-game name"), 2 * 9) << out;
  for (const SaveName &n : names) {
    SCOPED_TRACE(n.name);
    if (n.refusal.empty()) {
      EXPECT_EQ(countOf(out, "Saving game into file " + n.name + "\n"), 1) << out;
      EXPECT_EQ(countOf(out, "Loading game from file " + n.name + "\n"), 1) << out;
      EXPECT_GE(readWhole(work + "/" + n.name).size(), 24u);
    } else {
      EXPECT_EQ(countOf(out, "Refused save-game name '" + n.name + "': " + n.refusal + "\n"), 2)
          << out;
    }
  }
  EXPECT_NE(out.find("lua print: still running"), std::string::npos);
  EXPECT_EQ(countOf(out, "Saving game into file"), 2);
  EXPECT_EQ(countOf(out, "Loading game from file"), 2);
  EXPECT_EQ(outside.state(), outsideBefore);
  EXPECT_FALSE(std::filesystem::exists(work + "/../up.sav"));
  EXPECT_FALSE(std::filesystem::exists(work + "/afolder/x.sav"));
}

struct AssetCase {
  const char *what;
  const char *call;  // %O stands for the outside folder
  const char *path;
  const char *refusal;
};

void PrintTo(const AssetCase &c, std::ostream *out) {
  *out << c.call;
}

class ScriptAssetPathTest : public testing::TestWithParam<AssetCase> {};

TEST_P(ScriptAssetPathTest, PathOutsideEndsInTheReportNamingIt) {
  const AssetCase &c = GetParam();
  GameProcess game;
  OutsideFolder outside;
  std::string work = game.workingFolder();
  makeLinksOut(work, outside);
  outside.addCopyOf(work + "/models/coin.obj", "coin.obj");
  outside.addCopyOf(work + "/sprites/coin_icon.png", "icon.png");
  std::map<std::string, std::string> outsideBefore = outside.state();
  std::string call = c.call, path = c.path;
  for (std::string *text : {&call, &path})
    for (size_t at = text->find("%O"); at != std::string::npos; at = text->find("%O"))
      text->replace(at, 2, outside.path);
  std::ofstream(work + "/world.lua", std::ios::trunc)
      << emptyCallbacks << "function lua_onInitGame() " << call << " end\n";
  game.start();
  EXPECT_EQ(game.waitForExit(60000), 1);
  EXPECT_NE(game.standardError().find("Message: Refused asset path '" + path + "': " + c.refusal +
                                      "\n"),
            std::string::npos)
      << game.standardError();
  // Nothing outside was read.
  EXPECT_EQ(game.standardOutput().find(outside.path), std::string::npos);
  EXPECT_EQ(game.standardOutput().find("out_"), std::string::npos);
  EXPECT_EQ(outside.state(), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ScriptAssetPathTest,
    testing::Values(
        AssetCase{"sprite_up", "load2DSprite(\"../work/sprites/coin_icon.png\")",
                  "../work/sprites/coin_icon.png", "a '..' component"},
        AssetCase{"sprite_absolute", "load2DSprite(\"%O/icon.png\")", "%O/icon.png",
                  "an absolute path"},
        AssetCase{"model_link_first", "load3DModel(\"out_first/coin.obj\")",
                  "out_first/coin.obj", "'out_first' leads out of the game folder"},
        AssetCase{"animated_link_later",
                  "load3DModelAnimated(100, \"models/coin.obj\", \"sub/out_later/coin.obj\")",
                  "sub/out_later/coin.obj", "'sub/out_later' leads out of the game folder"},
        AssetCase{"sound_empty", "loadSound(\"\")", "", "the name is empty"}),
    [](const testing::TestParamInfo<AssetCase> &info) { return std::string(info.param.what); });

// The game's own limit of script time per callback.
const double limitSeconds = 10.0;

struct EndlessCase {
  const char *what;
  const char *script;  // prints "looping" just before it loops
  const char *report;
};

void PrintTo(const EndlessCase &c, std::ostream *out) {
  *out << c.what;
}

class ScriptTimeLimitTest : public testing::TestWithParam<EndlessCase> {};

TEST_P(ScriptTimeLimitTest, EndlessCallbackEndsWithStatusOneNamingIt) {
  const EndlessCase &c = GetParam();
  GameProcess game;
  std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc)
      << emptyCallbacks << c.script;
  game.start();
  ASSERT_TRUE(game.waitForOutput("lua print: looping", 60000)) << game.standardError();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(game.waitForExit(40000), 1);
  std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_GE(taken.count(), limitSeconds - 0.5);
  EXPECT_LT(taken.count(), limitSeconds + 5);
  EXPECT_NE(game.standardError().find(c.report), std::string::npos) << game.standardError();
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, ScriptTimeLimitTest,
    testing::Values(
        EndlessCase{"init",
                    "function lua_onInitGame() print(\"looping\") while true do end end\n",
                    "Message: lua ('calling function lua_onInitGame'): world.lua:8: script time "
                    "limit: lua_onInitGame ran script code for more than 10 s without returning\n"},
        EndlessCase{"loop",
                    "local n = 0\n"
                    "function lua_loop() print(\"looping\") while true do n = n + 1 end "
                    "end\n",
                    "Message: lua ('calling function lua_loop'): world.lua:9: script time "
                    "limit: lua_loop ran script code for more than 10 s without returning\n"},
        EndlessCase{"manage",
                    "function lua_manage_0() print(\"looping\") while true do end end\n",
                    "Message: lua ('calling function lua_manage_0'): world.lua:8: script time "
                    "limit: lua_manage_0 ran script code for more than 10 s without returning\n"},
        EndlessCase{"draw_inside_loop",
                    "function lua_loop() draw3DWorld() end\n"
                    "function lua_draw_0() print(\"looping\") while true do end end\n",
                    "Message: lua ('calling function lua_draw_0'): world.lua:9: script time "
                    "limit: lua_loop ran script code for more than 10 s without returning\n"}),
    [](const testing::TestParamInfo<EndlessCase> &info) { return std::string(info.param.what); });

TEST(ScriptMemoryBoundTest, UnboundedAllocationEndsInTheReport) {
  GameProcess game;
  // Strings of a mebibyte each, kept: the bound of 512 MB is reached quickly.
  std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc)
      << emptyCallbacks
      << "function lua_loop()\n"
         "  local big = \"x\"\n"
         "  for i = 1, 20 do big = big .. big end\n"
         "  local kept = {}\n"
         "  local i = 1\n"
         "  while true do kept[i] = big .. i i = i + 1 end\n"
         "end\n";
  game.start();
  EXPECT_EQ(game.waitForExit(60000), 1);
  EXPECT_NE(game.standardError().find("Message: lua ('calling function lua_loop'): not enough "
                                      "memory (the script's memory is bounded at 512 MB)\n"),
            std::string::npos)
      << game.standardError();
}

// The four scripts that once filled a player's memory or disk through engine
// calls alone, each against the real game: a loop of draw3DWorld in one
// callback, thousands of new global variables a frame, a growing table saved
// under a new name every frame, and a flood of print lines. Each must end as
// documented, with the game's peak memory well under a gigabyte, the game
// folder's growth bounded and the console's size bounded.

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
    RecordProperty("peakMemoryKilobytes", std::to_string(game.peakMemoryKilobytes()));
    EXPECT_GT(game.peakMemoryKilobytes(), 0);
    EXPECT_LT(game.peakMemoryKilobytes(), maxPeakKilobytes);
    return status;
  }
  uintmax_t folderGrowth() { return folderBytes(game.workingFolder()) - bytesBefore; }

  GameProcess game;
  uintmax_t bytesBefore = 0;
};

TEST_F(EngineCallLimitsTest, ALoopOfDraw3DWorldEndsAtTheCallbacksWallTime) {
  // The lanterns drawn as the default game draws them: each draw queues
  // their models' work in the renderer.
  EXPECT_EQ(run("function lua_loop()\n"
                "  print(\"looping\")\n"
                "  while true do draw3DWorld() end\n"
                "end\n"
                "function lua_load_1()\n"
                "  lantern = load3DModelAnimated(150, \"models/lantern_frame1.obj\",\n"
                "                                \"models/lantern_frame2.obj\")\n"
                "end\n"
                "function lua_draw_1() draw3DModel(lantern) end\n"
                "function lua_unload_1() unload3DModel(lantern) end\n",
                150000),
            1);
  // The limit is seen as draw3DWorld returns to lua_loop, or inside it as
  // draw3DModel returns to a lantern's draw callback.
  std::string errors = game.standardError();
  bool isSeenInLoop =
      errors.find("Message: lua ('calling function lua_loop'): world.lua:10: callback time limit: "
                  "lua_loop ran for more than 30 s, script and engine calls together, last in "
                  "draw3DWorld\n") != std::string::npos;
  bool isSeenInDraw =
      errors.find("Message: lua ('calling function lua_draw_1'): world.lua:16: callback time "
                  "limit: lua_loop ran for more than 30 s, script and engine calls together, "
                  "last in draw3DModel\n") != std::string::npos;
  EXPECT_TRUE(isSeenInLoop || isSeenInDraw) << errors;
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
