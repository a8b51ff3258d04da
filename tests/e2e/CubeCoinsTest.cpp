// The default game, Cube Coins, played through: gold coins and lantern light
// on screen, keys held behind the menu doing nothing, a quick save and load
// that bring the taken coins back with the counter, every coin taken, the
// end message, a new round, and the best time on the title of the next run;
// the clock standing under the menu; "b" refusing a box that would hold the
// player; the car stopping at the first step up; every coin on foot reached
// walking.
// The default "world.lua" runs as it is; a few lines appended to it let the
// test jump onto the next coin with "t" (the coins are found while the game
// manages them, the world is not read by the test), or steer a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "GameProcess.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";
const int nbCoins = 10;

const char *const coinTour = R"(
-- Test only: "y" puts the player on the next coin still to take; "t" goes
-- round all coins still to take, one every ten frames.
local gameManage, gameLoop = lua_manage_0, lua_loop
local tourX, tourY, tourZ, tourSize, tourIndex = {}, {}, {}, 0, 0
local isKnown, wasDown, isTouring, tourWait = {}, {}, false, 0
function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  local name = x .. " " .. z
  if not isKnown[name] then
    isKnown[name] = true
    tourSize = tourSize + 1
    tourX[tourSize], tourY[tourSize], tourZ[tourSize] = x, y, z
  end
  gameManage()
end
local function edge(key)
  local isDown = getKey(key) == 1
  local was = wasDown[key]
  wasDown[key] = isDown
  return isDown and not was
end
local function nextCoin()
  for i = 1, tourSize do
    tourIndex = tourIndex % tourSize + 1
    local name = "coin " .. tourX[tourIndex] .. " " .. tourZ[tourIndex]
    if getGlobalVar(name) ~= getGlobalVar("round") then
      setPlayerPosition(tourX[tourIndex], tourY[tourIndex] + 1, tourZ[tourIndex])
      print("tour " .. tourIndex .. " of " .. tourSize)
      return
    end
  end
end
function lua_loop()
  if edge("y") then nextCoin() end
  if edge("t") then isTouring = true end
  -- The tour ends with the round: the next round's coins stay put.
  if getGlobalVar("coins") >= 10 then isTouring = false end
  if isTouring then
    tourWait = tourWait + 1
    if tourWait >= 10 then
      tourWait = 0
      nextCoin()
    end
  end
  gameLoop()
end
)";

// Test only: "w" starts a walk along WALK_ROUTE, in its order: coins (x
// and z, world units) and places to pass on the way ({x, z, 1}). The test
// holds the forward key and the space bar (which jumps whenever the player
// stands on something); each frame the camera is turned toward the next
// coin or place, as a person steers with the mouse, and nothing else moves
// the player. The script prints each coin it walks to and takes, a player
// stuck (not 10 units nearer in 20 seconds) and a movement type other than
// walking. It counts the coins on foot: all but those with no ground within
// 60 units below, 30 units beside them (the pillar's).
const char *const coinWalk = R"(
local walkManage, walkLoop = lua_manage_0, lua_loop
local isKnown, nbOnFoot = {}, 0
function lua_manage_0()
  local x, y, z = getCurrentObjectPosition()
  local name = "coin " .. x .. " " .. z
  if not isKnown[name] then
    isKnown[name] = true
    if isCollidingPoint(x + 30, y - 60, z) == 1 then nbOnFoot = nbOnFoot + 1 end
  end
  walkManage()
end
-- Degrees of the arc tangent, from a rational approximation (no math library).
local function atanDegrees(t)
  return t / (1 + 0.28086 * t * t) * 57.29578
end
local function atan2Degrees(y, x)
  local ax, ay = x, y
  if ax < 0 then ax = -ax end
  if ay < 0 then ay = -ay end
  if ax == 0 and ay == 0 then return 0 end
  local a
  if ax >= ay then a = atanDegrees(ay / ax) else a = 90 - atanDegrees(ax / ay) end
  if x < 0 then a = 180 - a end
  if y < 0 then a = -a end
  return a
end
local wasDown, leg, nbWalked, closest, closestAt, closestLeg = false, 0, 0, 0, 0, 0
local function isReached(i)
  local place = WALK_ROUTE[i]
  if place[3] == 1 then
    local x, y, z = getPlayerPosition()
    local dx, dz = place[1] - x, place[2] - z
    return dx * dx + dz * dz < 15 * 15
  end
  return getGlobalVar("coin " .. place[1] .. " " .. place[2]) == getGlobalVar("round")
end
local function steer()
  local x, y, z = getPlayerPosition()
  local dx, dz = WALK_ROUTE[leg][1] - x, WALK_ROUTE[leg][2] - z
  local pitch, heading, distance = getCameraAngleAndDistance()
  -- Forward is (-cos h, -sin h) with h = 90 - heading.
  setCameraAngleAndDistance(pitch, 90 - atan2Degrees(-dz, -dx), distance)
  local away = dx * dx + dz * dz
  if leg ~= closestLeg or away < closest - 200 then
    closestLeg, closest, closestAt = leg, away, getTime()
  elseif getTime() - closestAt > 20000 then
    print("stuck at " .. x .. " " .. y .. " " .. z .. " going to place " .. leg)
    closestAt = getTime()
  end
  if getPlayerMovementType() ~= 0 then print("not walking") end
end
local function tellNext()
  if leg > #WALK_ROUTE then
    print("walk done")
  elseif WALK_ROUTE[leg][3] ~= 1 then
    print("walk to " .. WALK_ROUTE[leg][1] .. " " .. WALK_ROUTE[leg][2])
  end
end
function lua_loop()
  local isDown = getKey("w") == 1
  if isDown and not wasDown and leg == 0 then
    leg = 1
    print("on foot: " .. nbOnFoot .. " coins")
    tellNext()
  end
  wasDown = isDown
  if leg > 0 and leg <= #WALK_ROUTE then
    if isReached(leg) then
      if WALK_ROUTE[leg][3] ~= 1 then
        nbWalked = nbWalked + 1
        print("walked to coin " .. nbWalked)
      end
      leg = leg + 1
      tellNext()
    else
      steer()
    end
  end
  walkLoop()
end
)";

// Test only: "v" turns the camera towards +x (heading 270) for good, then
// says where the player stands once he has not moved a unit in two
// seconds, and when he is past x = 260.
const char *const eastward = R"(
local eastLoop = lua_loop
local isEast, wasDown, lastX, stillSince, isPast = false, false, 0, 0, false
function lua_loop()
  local isDown = getKey("v") == 1
  if isDown and not wasDown then
    isEast, stillSince = true, getTime()
  end
  wasDown = isDown
  if isEast then
    local pitch, heading, distance = getCameraAngleAndDistance()
    setCameraAngleAndDistance(pitch, 270, distance)
    local x, y, z = getPlayerPosition()
    if x > lastX + 1 or x < lastX - 1 then
      lastX, stillSince = x, getTime()
    elseif getTime() - stillSince > 2000 then
      print("still at x " .. x .. " moving as " .. getPlayerMovementType())
      stillSince = getTime()
    end
    if x > 260 and not isPast then
      isPast = true
      print("past x 260")
    end
  end
  eastLoop()
end
)";

// The global variables of a save-game, after the player's 24 bytes.
std::map<std::string, int32_t> savedVariables(const std::string &bytes) {
  std::map<std::string, int32_t> variables;
  size_t at = 24;
  auto readInt = [&](int32_t &value) {
    if (at + 4 > bytes.size())
      return false;
    std::memcpy(&value, bytes.data() + at, 4);
    at += 4;
    return true;
  };
  int32_t count = 0;
  if (!readInt(count))
    return variables;
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = 0, value = 0;
    if (!readInt(length) || length < 0 || at + static_cast<size_t>(length) > bytes.size())
      break;
    std::string name = bytes.substr(at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
    if (!readInt(value))
      break;
    variables[name] = value;
  }
  return variables;
}

// Pixels in the rectangle whose colour passes the test.
template <typename Test>
int countPixels(const Screenshot &shot, int x0, int y0, int x1, int y1, Test test) {
  int count = 0;
  // The screenshot may miss the window's last column and row.
  if (shot.rgb.empty())
    return -1;
  x1 = std::min(x1, shot.width);
  y1 = std::min(y1, shot.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      std::vector<int> p = shot.at(x, y);
      if (test(p[0], p[1], p[2]))
        ++count;
    }
  return count;
}

bool isWhite(int r, int g, int b) {
  return r > 230 && g > 230 && b > 230;
}

bool isGold(int r, int g, int b) {
  return r > 170 && g > 110 && g < r && b < 90 && r - b > 120;
}

// The title picture's green ground strip across the window.
bool isTitleShown(const Screenshot &shot) {
  std::vector<int> strip = shot.at(400, 450);
  return strip.size() == 3 &&
         std::abs(strip[0] - 40) + std::abs(strip[1] - 110) + std::abs(strip[2] - 40) < 40;
}

// White text in the centre row of the window, between x0 and x1, where the
// script's messages show.
int centreRow(const Screenshot &shot, int x0, int x1) {
  return countPixels(shot, x0, 286, x1, 310, isWhite);
}

class CubeCoinsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string script = readWhole(game.workingFolder() + "/world.lua");
    ASSERT_FALSE(script.empty()) << "no generated game data";
    std::ofstream(game.workingFolder() + "/world.lua", std::ios::trunc) << script << testLines();
  }
  // What the test appends to the default script.
  virtual std::string testLines() const { return coinTour; }
  void start() {
    game.start();
    ASSERT_TRUE(game.waitForOutput(initializedLine))
        << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(isTitleShown(game.waitForScreenshot(window, isTitleShown)));
  }
  void focus() { game.focusOnCentre(window); }
  // Past the title picture into the world, the player come to rest.
  void startPlaying() {
    start();
    if (HasFatalFailure())
      return;
    hold("space");
    pause(1500);
  }
  void quitThroughTheMenu() {
    tap("Escape");
    tap("q");
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  }
  // Scripts read held keys: a key is held over several frames, long enough
  // for a loaded machine.
  void hold(const std::string &key, int ms = 700) {
    game.holdKey(window, key, ms);
    pause(400);
  }
  void tap(const std::string &key) {
    focus();
    game.runTool({"xdotool", "key", key});
    pause(500);
  }
  bool waitForCount(const std::string &line, int count, int timeoutMs = 30000) {
    return game.waitForOutputCount(line, count, timeoutMs);
  }
  // Saves with "k" and returns the save-game's bytes: the file is removed
  // first and read once the game has written it again.
  std::string quickSaveBytes() {
    std::string file = game.workingFolder() + "/quicksave.sav";
    std::remove(file.c_str());
    ++nbSaves;
    hold("k");
    EXPECT_TRUE(waitForCount("Saving game into file quicksave.sav", nbSaves));
    return waitForFile(file);
  }
  // The same, the saved variables.
  std::map<std::string, int32_t> quickSave() { return savedVariables(quickSaveBytes()); }
  // Jumps onto the next coin and waits until the game has taken it.
  void takeNextCoin(int taken) {
    hold("y", 1500);
    ASSERT_TRUE(waitForCount("lua print: tour ", taken)) << game.standardOutput();
    pause(500);
  }

  GameProcess game;
  unsigned long window = 0;
  int nbSaves = 0;
};

TEST_F(CubeCoinsTest, PlayedToTheEndAndAgainWithTheBestTimeOnTheNextTitle) {
  start();
  if (HasFatalFailure())
    return;
  Screenshot firstTitle = game.screenshot(window);
  // The title fills the window: no black band at the top or the bottom.
  for (int y : {2, firstTitle.height - 3})
    EXPECT_EQ(countPixels(firstTitle, 0, y, 800, y + 1,
                          [](int r, int g, int b) { return r + g + b < 20; }),
              0)
        << "row " << y;
  // No best time yet under the title's text.
  const int bestX0 = 300, bestY0 = 466, bestX1 = 520, bestY1 = 490;
  EXPECT_EQ(countPixels(firstTitle, bestX0, bestY0, bestX1, bestY1, isWhite), 0);

  hold("space");
  // Gold on the coins ahead of the start, and the lanterns' light, below
  // the help lines: textured, not the water's green. The first frames in
  // the world build its regions: seconds on a loaded machine.
  auto goldPixels = [](const Screenshot &shot) {
    return countPixels(shot, 0, 100, 800, 600, isGold);
  };
  Screenshot world = game.waitForScreenshot(
      window, [&](const Screenshot &shot) { return goldPixels(shot) > 60; }, 60000);
  EXPECT_GT(goldPixels(world), 60);

  // Round the coins until the last one: the end message, the best time saved.
  hold("t", 1500);
  // Ten frames per coin, on a loaded machine.
  ASSERT_TRUE(waitForCount("Saving game into file best_time.sav", 1, 100000))
      << game.standardOutput();
  EXPECT_NE(game.standardOutput().find("of " + std::to_string(nbCoins) + "\n"),
            std::string::npos);
  auto endTexts = [](const Screenshot &shot) {
    return std::make_pair(centreRow(shot, 200, 600), countPixels(shot, 300, 326, 520, 350, isWhite));
  };
  Screenshot end = game.waitForScreenshot(window, [&](const Screenshot &shot) {
    return endTexts(shot).first > 40 && endTexts(shot).second > 30;
  });
  EXPECT_GT(endTexts(end).first, 40) << "All 10 coins in M:SS";
  EXPECT_GT(endTexts(end).second, 30) << "Press n to play again";
  std::map<std::string, int32_t> best =
      savedVariables(readWhole(game.workingFolder() + "/best_time.sav"));
  EXPECT_GT(best["best ms"], 0);
  EXPECT_EQ(best["coins"], nbCoins);

  // "n": a new round with every coin back.
  hold("n");
  std::map<std::string, int32_t> again = quickSave();
  EXPECT_EQ(again["coins"], 0);
  EXPECT_EQ(again["round"], 2);

  tap("Escape");
  tap("q");
  ASSERT_EQ(game.waitForExit(), 0) << game.standardError();

  // The next run shows the best time on its title.
  start();
  if (HasFatalFailure())
    return;
  Screenshot secondTitle = game.screenshot(window);
  EXPECT_GT(countPixels(secondTitle, bestX0, bestY0, bestX1, bestY1, isWhite), 30);
  tap("Escape");
  tap("q");
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

// "l" before any quick save says so instead of claiming a load; keys held
// while the menu is shown move nothing and save nothing; a quick load brings
// back the coins taken since the save, with the counter.
TEST_F(CubeCoinsTest, MenuHidesHeldKeysAndQuickLoadRestoresTheCoins) {
  start();
  if (HasFatalFailure())
    return;
  hold("space");
  // The world, once "Collect the coins!" has gone from the centre row.
  Screenshot quiet = game.waitForScreenshot(
      window,
      [](const Screenshot &shot) { return !isTitleShown(shot) && centreRow(shot, 150, 650) == 0; },
      60000);
  EXPECT_EQ(centreRow(quiet, 150, 300), 0);
  // "No quick save yet: k saves the game" is wider than "Game loaded". The
  // message stays 2.5 s of the clock, which a loaded machine may pass
  // between two looks: "l" is typed again until a look catches it.
  Screenshot told;
  for (int attempt = 0; attempt < 10 && centreRow(told, 150, 300) <= 20; ++attempt) {
    focus();
    game.runTool({"xdotool", "key", "l"});
    told = game.waitForScreenshot(
        window, [](const Screenshot &shot) { return centreRow(shot, 150, 300) > 20; }, 2000);
  }
  EXPECT_GT(centreRow(told, 150, 300), 20);
  EXPECT_EQ(countOf(game.standardOutput(), "Loading game from file"), 0);

  // Keys held while the menu is shown move nothing and save nothing.
  quickSave();
  std::string before = readWhole(game.workingFolder() + "/quicksave.sav");
  tap("Escape");
  hold("e", 1500);
  hold("k");
  hold("2");
  tap("Escape");
  // Keys are taken in order: a save by the "k" held behind the menu would
  // come before this one.
  quickSave();
  EXPECT_EQ(countOf(game.standardOutput(), "Saving game into file quicksave.sav"), nbSaves);
  std::string after = readWhole(game.workingFolder() + "/quicksave.sav");
  ASSERT_GE(after.size(), 24u);
  ASSERT_GE(before.size(), 24u);
  // x, z, heading, pitch and movement type to the byte; y within a hundredth
  // of a unit, where a player at rest may still be settling onto the ground.
  EXPECT_EQ(after.substr(0, 4), before.substr(0, 4)) << "x";
  EXPECT_EQ(after.substr(8, 16), before.substr(8, 16)) << "z, camera, movement type";
  auto yOf = [](const std::string &bytes) {
    float y = 0.f;
    std::memcpy(&y, bytes.data() + 4, sizeof y);
    return y;
  };
  EXPECT_NEAR(yOf(after), yOf(before), 0.01f);

  // A quick save after one coin, one more taken: the load brings that one
  // back and the counter with it.
  takeNextCoin(1);
  EXPECT_EQ(quickSave()["coins"], 1);
  takeNextCoin(2);
  hold("l");
  ASSERT_TRUE(game.waitForOutput("Loading game from file quicksave.sav")) << game.standardOutput();
  pause(500);
  std::map<std::string, int32_t> loaded = quickSave();
  EXPECT_EQ(loaded["coins"], 1);
  int nbTakenThisRound = 0;
  for (const auto &variable : loaded)
    if (variable.first.rfind("coin ", 0) == 0 && variable.second == loaded["round"])
      ++nbTakenThisRound;
  EXPECT_EQ(nbTakenThisRound, 1);

  tap("Escape");
  tap("q");
  EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
}

// The round's clock stands while a menu is shown: over a quick save, about
// six seconds of menu, and another quick save, the clock gains what was
// played, not the menu's time.
TEST_F(CubeCoinsTest, ClockStopsWhileAMenuIsShown) {
  startPlaying();
  if (HasFatalFailure())
    return;
  const auto now = [] { return std::chrono::steady_clock::now(); };
  int32_t before = quickSave()["time ms"];
  auto savedBefore = now();
  tap("Escape");
  // The menu is what is measured: it stays this long.
  pause(6000);
  tap("Escape");
  int32_t after = quickSave()["time ms"];
  auto savedAfter = now();
  int64_t wallMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(savedAfter - savedBefore).count();
  EXPECT_GT(after, before);
  // The six seconds of menu, less what the key presses may take, were not
  // counted.
  EXPECT_LT(after - before, wallMs - 4000) << "clock " << before << " to " << after << " over "
                                           << wallMs << " ms";
  quitThroughTheMenu();
}

// "b" then the keys that once walled the player in (Up, Right, Page Up held
// a moment each, then the space bar): the box would hold the player, so it
// is refused and the player walks on. A box beside the player is built.
TEST_F(CubeCoinsTest, BuildingRefusesABoxThatWouldHoldThePlayer) {
  startPlaying();
  if (HasFatalFailure())
    return;
  hold("b");
  game.holdKey(window, "Up", 500);
  game.holdKey(window, "Right", 500);
  game.holdKey(window, "Prior", 300);
  tap("space");
  ASSERT_TRUE(waitForCount("lua print: Not built: the box would hold the player", 1))
      << game.standardOutput();
  EXPECT_EQ(countOf(game.standardOutput(), "lua print: Built a box"), 0);
  // The player walks back from where the box would have been.
  std::string first = quickSaveBytes();
  hold("Down", 1500);
  std::string second = quickSaveBytes();
  ASSERT_GE(first.size(), 24u);
  ASSERT_GE(second.size(), 24u);
  float z1 = 0.f, z2 = 0.f;
  std::memcpy(&z1, first.data() + 8, 4);
  std::memcpy(&z2, second.data() + 8, 4);
  EXPECT_GT(z2 - z1, 10.f) << "the player walked backward (towards +z)";
  // Two cubes ahead, one cube higher: built.
  hold("b");
  tap("Prior");
  tap("space");
  EXPECT_TRUE(waitForCount("lua print: Built a box", 1)) << game.standardOutput();
  quitThroughTheMenu();
}

// As the README says of driving: eastward from the start, the car stops at
// the foot of the first step up (one cube, at x = 240), where walking goes
// on, jumping.
class CubeCoinsDriveTest : public CubeCoinsTest {
 protected:
  std::string testLines() const override { return eastward; }
};

TEST_F(CubeCoinsDriveTest, CarStopsAtTheFirstStepWhereWalkingGoesOn) {
  startPlaying();
  if (HasFatalFailure())
    return;
  game.runTool({"xset", "r", "off"});
  hold("2");
  hold("v");
  focus();
  game.runTool({"xdotool", "keydown", "Up"});
  bool isStill = waitForCount("lua print: still at x ", 1, 60000);
  game.runTool({"xdotool", "keyup", "Up"});
  ASSERT_TRUE(isStill) << game.standardOutput();
  const std::string output = game.standardOutput();
  size_t at = output.find("lua print: still at x ") + std::string("lua print: still at x ").size();
  const std::string line = output.substr(at, output.find('\n', at) - at);
  // Still driving (movement type 1), at the foot of the step.
  EXPECT_NE(line.find(" moving as 1"), std::string::npos) << line;
  float x = std::stof(line);
  EXPECT_GT(x, 200.f) << line;
  EXPECT_LT(x, 240.f) << line;
  EXPECT_EQ(countOf(output, "lua print: past x 260"), 0) << output;
  hold("1");
  focus();
  game.runTool({"xdotool", "keydown", "Up", "keydown", "space"});
  bool isPast = waitForCount("lua print: past x 260", 1, 60000);
  game.runTool({"xdotool", "keyup", "Up", "keyup", "space"});
  EXPECT_TRUE(isPast) << game.standardOutput();
  quitThroughTheMenu();
}

// Walks to every coin that lies on foot, as the README says: two routes
// from the start, which together take every coin lower than the pillar's
// top (the pillar's coin is reached by flying).
struct WalkRoute {
  const char *name;
  // WALK_ROUTE as the script reads it.
  const char *route;
  int nbCoins;
};

std::ostream &operator<<(std::ostream &out, const WalkRoute &r) {
  return out << r.name;
}

// Each passes beside the random boxes too tall to jump on that lie on the
// straight way.
const WalkRoute walkRoutes[] = {
    {"PlateauThenEastAndNorth",
     "{{-30, -30}, {0, -60}, {30, -30}, {150, -20, 1}, {280, 100}, {230, 190, 1}, {150, 200}, "
     "{-150, 250}}",
     6},
    {"West", "{{-200, -150}, {-450, -300}, {-450, -50, 1}, {-350, 100}}", 3},
};
const int nbCoinsOnFoot = 9;

class CubeCoinsWalkTest : public CubeCoinsTest, public testing::WithParamInterface<WalkRoute> {
 protected:
  std::string testLines() const override {
    return std::string("\nWALK_ROUTE = ") + GetParam().route + "\n" + coinWalk;
  }
};

TEST_P(CubeCoinsWalkTest, EveryCoinOnFootIsReachedWalking) {
  startPlaying();
  if (HasFatalFailure())
    return;
  // Keys stay down while held, as a person holds them.
  game.runTool({"xset", "r", "off"});
  hold("w");
  ASSERT_TRUE(waitForCount("lua print: walk to ", 1)) << game.standardOutput();
  EXPECT_EQ(countOf(game.standardOutput(),
                    "lua print: on foot: " + std::to_string(nbCoinsOnFoot) + " coins\n"),
            1)
      << game.standardOutput();
  focus();
  game.runTool({"xdotool", "keydown", "Up", "keydown", "space"});
  bool isDone = false;
  for (int i = 0; i < 1500 && !isDone; ++i) {
    const std::string output = game.standardOutput();
    isDone = output.find("lua print: walk done") != std::string::npos ||
             output.find("lua print: stuck") != std::string::npos || !game.isRunning();
    if (!isDone)
      pause(100);
  }
  game.runTool({"xdotool", "keyup", "Up", "keyup", "space"});
  const std::string output = game.standardOutput();
  EXPECT_NE(output.find("lua print: walk done"), std::string::npos) << output;
  EXPECT_EQ(output.find("lua print: stuck"), std::string::npos) << output;
  EXPECT_EQ(output.find("lua print: not walking"), std::string::npos) << output;
  EXPECT_EQ(countOf(output, "lua print: walked to coin "), GetParam().nbCoins) << output;
  // A coin near the way is taken in passing.
  std::map<std::string, int32_t> saved = quickSave();
  EXPECT_GE(saved["coins"], GetParam().nbCoins);
  quitThroughTheMenu();
}

INSTANTIATE_TEST_SUITE_P(Routes, CubeCoinsWalkTest, testing::ValuesIn(walkRoutes),
                         [](const testing::TestParamInfo<WalkRoute> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
