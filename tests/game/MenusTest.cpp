// The main and options menus against a real world: presses inside, on and
// outside every rectangle and what each one changes, the view distance's
// stops on both sides, and the frame rate text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CubeZone.h"
#include "DeviceManager.h"
#include "Menus.h"
#include "Player.h"
#include "Water.h"
#include "World.h"
#include "scene/WorldFixture.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace {

// Builds a pressed event at x, y; the button defaults to 0, and the resume case with button 2
// shows the button makes no difference there.
MouseEvent press(int x, int y, int button = 0) {
  return MouseEvent{x, y, button, mouseStatePressed};
}

// The screen flags the menus switch between.
struct Screen {
  bool isRunning, isMainMenuShown, isOptionsMenuShown;
  bool operator==(const Screen &o) const {
    return isRunning == o.isRunning && isMainMenuShown == o.isMainMenuShown &&
           isOptionsMenuShown == o.isOptionsMenuShown;
  }
};

std::ostream &operator<<(std::ostream &out, const Screen &s) {
  return out << "{running " << s.isRunning << ", main " << s.isMainMenuShown << ", options "
             << s.isOptionsMenuShown << "}";
}

// ended leaves the main menu flag set, which is what the quit button is expected to leave.
const Screen mainMenu = {true, true, false};
const Screen optionsMenu = {true, false, true};
const Screen playing = {true, false, false};
const Screen ended = {false, true, false};

// Everything the setting rows act on.
struct Settings {
  // viewDistance is compared with ==, so expected distances must come from the same float
  // arithmetic the menu uses, as lowered does below.
  float viewDistance;
  bool shadows, reverseMouse, waterLayers, loadRegions;
  bool operator==(const Settings &o) const {
    return viewDistance == o.viewDistance && shadows == o.shadows &&
           reverseMouse == o.reverseMouse && waterLayers == o.waterLayers &&
           loadRegions == o.loadRegions;
  }
};

std::ostream &operator<<(std::ostream &out, const Settings &s) {
  return out << "{view " << s.viewDistance << ", shadows " << s.shadows << ", reverse mouse "
             << s.reverseMouse << ", water layers " << s.waterLayers << ", load regions "
             << s.loadRegions << "}";
}

// Each test gets a freshly created world; TearDown puts back the two globals the options menu
// changes, so later tests start with shadows on and no full-screen choice made.
class MenusTest : public WorldFixture {
 protected:
  void SetUp() override { createWorld(); }
  void TearDown() override {
    shadowsEnabled = true;
    everFullscreen = false;
  }

  // The screen is taken by value and its flags handed by reference to handleMenuMouse, so the
  // caller gets the changed copy while setting changes land on the fixture's world and globals.
  Screen handle(Screen screen, const MouseEvent &event) {
    World &w = *world;
    handleMenuMouse(event, w, screen.isRunning, screen.isMainMenuShown, screen.isOptionsMenuShown);
    return screen;
  }

  // Writes each field to the place the option rows act on; current reads the same five places, so
  // apply followed by current gives back the same Settings.
  void apply(const Settings &s) {
    world->viewDistance = s.viewDistance;
    shadowsEnabled = s.shadows;
    world->player->isReverseMouseYCamera = s.reverseMouse;
    world->indexedWorld.water->drawLayers = s.waterLayers;
    worldIndexator->loadNewRegions = s.loadRegions;
  }
  Settings current() const {
    return {world->viewDistance, shadowsEnabled, world->player->isReverseMouseYCamera,
            world->indexedWorld.water->drawLayers, worldIndexator->loadNewRegions};
  }

  // The version of every region of the table: dropping a region's geometry
  // renews it.
  std::vector<uint64_t> versions() {
    std::vector<uint64_t> all;
    // Regions come in the fixed x, y, z order of regions(), so two calls line up index by index
    // for nbUnchanged.
    for (WorldRegion *region : regions())
      all.push_back(region->contentVersion);
    return all;
  }
  // How many regions kept their version.
  static int nbUnchanged(const std::vector<uint64_t> &before, const std::vector<uint64_t> &after) {
    int count = 0;
    // Compares position by position up to the shorter vector: before {5, 6, 7} and after {5, 9, 7}
    // count 2.
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
      count += before[i] == after[i] ? 1 : 0;
    return count;
  }
  std::vector<WorldRegion *> regions() {
    const Int3 &size = worldIndexator->tableRegionSize;
    std::vector<WorldRegion *> all;
    for (int x = 0; x < size.x(); ++x)
      for (int y = 0; y < size.y(); ++y)
        for (int z = 0; z < size.z(); ++z)
          all.push_back(worldIndexator->getRegion(Int3(x, y, z)));
    return all;
  }
};

struct MainMenuCase {
  const char *name;
  MouseEvent event;
  Screen after;
};

TEST_F(MenusTest, MainMenuButtonsActOnlyStrictlyInsideTheirRectangles) {
  // The cases place resume at x 50 to 150, y 150 to 215, options at y 250 to 315 and quit at y 350
  // to 415; only presses strictly inside act, while borders and release, drag or move events leave
  // the main menu shown.
  const MainMenuCase cases[] = {
      {"resume", press(100, 180), playing},
      {"resume, any button", press(100, 180, 2), playing},
      {"resume, just inside the top-left corner", press(51, 151), playing},
      {"resume, just inside the bottom-right corner", press(149, 214), playing},
      {"resume's bottom border", press(100, 215), mainMenu},
      {"resume's top border", press(100, 150), mainMenu},
      {"resume's left border", press(50, 180), mainMenu},
      {"resume's right border", press(150, 180), mainMenu},
      {"a release", {100, 180, 0, mouseStateReleased}, mainMenu},
      {"a drag", {100, 180, 0, mouseStateDragged}, mainMenu},
      {"a move", {100, 180, -1, mouseStateMoved}, mainMenu},
      {"options", press(100, 280), optionsMenu},
      {"options, just inside", press(51, 251), optionsMenu},
      {"options, just inside below", press(149, 314), optionsMenu},
      {"options' top border", press(100, 250), mainMenu},
      {"options' bottom border", press(100, 315), mainMenu},
      {"quit", press(100, 380), ended},
      {"quit, just inside", press(51, 414), ended},
      {"quit's top border", press(100, 350), mainMenu},
      {"quit's bottom border", press(100, 415), mainMenu},
      {"between the buttons", press(100, 230), mainMenu},
      {"right of the buttons", press(300, 180), mainMenu},
  };
  Settings before = current();
  for (const MainMenuCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the main menu, not from the screen the previous case left.
    EXPECT_EQ(handle(mainMenu, c.event), c.after);
  }
  EXPECT_EQ(current(), before) << "the main menu changes no setting";
}

TEST_F(MenusTest, BackButtonReturnsToTheMainMenuAndDoesNothingElse) {
  // The cases put back at x 200 to 270, y 10 to 50, again strictly inside; a press there changes
  // only the screen.
  const MainMenuCase cases[] = {
      {"back", press(210, 20), mainMenu},
      {"back, just inside", press(201, 11), mainMenu},
      {"back, just inside the other corner", press(269, 49), mainMenu},
      {"back's left border", press(200, 20), optionsMenu},
      {"back's right border", press(270, 20), optionsMenu},
      {"back's top border", press(235, 10), optionsMenu},
      {"back's bottom border", press(235, 50), optionsMenu},
      {"a release on back", {210, 20, 0, mouseStateReleased}, optionsMenu},
      {"nothing there", press(600, 30), optionsMenu},
  };
  Settings before = current();
  for (const MainMenuCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(handle(optionsMenu, c.event), c.after);
  }
  EXPECT_EQ(current(), before);
  EXPECT_FALSE(everFullscreen);
}

struct SettingCase {
  const char *name;
  MouseEvent event;
  Settings before;
  Settings after;
  const char *console;
  // True when the press renews every region's contentVersion, false when it renews none; no case
  // expects only some regions renewed.
  bool isGeometryDropped;
};

// Both share a view distance of 1500, so cases built from them differ only in the four flags.
const Settings allOff = {1500.f, false, false, false, false};
const Settings allOn = {1500.f, true, true, true, true};

Settings with(Settings s, float viewDistance) {
  s.viewDistance = viewDistance;
  return s;
}

TEST_F(MenusTest, SettingRowsTurnTheirOptionOffOnTheLeftAndOnOnTheRight) {
  // 1500 lies 1100 above 400; lowering divides that by 1.2, giving about 1316.67, and raising
  // multiplies it by 1.2, giving 400 + 1320 = 1720.
  const float lowered = 400.f + 1100.f / 1.2f;
  // The cases show the settings at x 250 to 450 and y 250 to 500 in rows 50 high: view distance,
  // shadows, reverse mouse, water layers, region loading. The block's own borders pick nothing,
  // the half from x 350 raises or turns on, and the tested shared edges y 300 and 350 belong to
  // the lower row.
  const SettingCase cases[] = {
      {"view distance raised", press(380, 270), allOn, with(allOn, 1720.f), "", false},
      {"view distance raised, left edge of the right half", press(350, 270), allOn,
       with(allOn, 1720.f), "", false},
      {"view distance lowered", press(260, 270), allOn, with(allOn, lowered), "", false},
      {"view distance lowered, right edge of the left half", press(349, 299), allOn,
       with(allOn, lowered), "", false},
      {"view distance row's top border", press(380, 250), allOn, allOn, "", false},
      {"left border of the settings", press(250, 270), allOn, allOn, "", false},
      {"right border of the settings", press(450, 270), allOn, allOn, "", false},
      {"shadows off", press(300, 310), allOn, {1500.f, false, true, true, true}, "", true},
      {"shadows on", press(400, 300), allOff, {1500.f, true, false, false, false}, "", true},
      {"reverse mouse off",
       press(300, 360),
       allOn,
       {1500.f, true, false, true, true},
       "isReverseMouseYCamera: 0\n",
       false},
      {"reverse mouse on",
       press(400, 350),
       allOff,
       {1500.f, false, true, false, false},
       "isReverseMouseYCamera: 1\n",
       false},
      {"water layers off", press(300, 410), allOn, {1500.f, true, true, false, true}, "", false},
      {"water layers on", press(400, 449), allOff, {1500.f, false, false, true, false}, "", false},
      {"region loading off", press(300, 460), allOn, {1500.f, true, true, true, false}, "", false},
      {"region loading on",
       press(449, 499),
       allOff,
       {1500.f, false, false, false, true},
       "",
       false},
      {"below the last row", press(400, 500), allOff, allOff, "", false},
      {"a release on shadows", {300, 310, 0, mouseStateReleased}, allOn, allOn, "", false},
      {"between the display rows and the settings", press(300, 225), allOn, allOn, "", false},
  };
  for (const SettingCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first sets its own starting settings, as the previous case may have left any of
    // them changed.
    apply(c.before);
    std::vector<uint64_t> before = versions();
    int nbRegions = static_cast<int>(before.size());
    // Without regions, nbUnchanged would count 0 for both outcomes and the geometry check would
    // prove nothing.
    ASSERT_GT(nbRegions, 0);
    // Capture spans only the press, so console holds exactly what the menu printed; the
    // reverse-mouse row is the only one expected to print.
    testing::internal::CaptureStdout();
    Screen screen = handle(optionsMenu, c.event);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console);
    EXPECT_EQ(screen, optionsMenu);
    EXPECT_EQ(current(), c.after);
    // Only the shadows rows expect a drop, and then no region keeps its version.
    EXPECT_EQ(nbUnchanged(before, versions()), c.isGeometryDropped ? 0 : nbRegions);
    EXPECT_FALSE(everFullscreen);
  }
}

TEST_F(MenusTest, ViewDistanceStopsAtBothEnds) {
  // Lowering: geometric toward 400, no change once within 10 of it.
  world->viewDistance = 1500.f;
  int nbPresses = 0;
  // previous starts at 0 so the first test passes; the loop stops after the first press that
  // leaves the distance unchanged, or after 100 presses.
  for (float previous = 0.f; previous != world->viewDistance && nbPresses < 100; ++nbPresses) {
    previous = world->viewDistance;
    handle(optionsMenu, press(260, 270));
  }
  EXPECT_LT(nbPresses, 100);
  EXPECT_LE(world->viewDistance - 400.f, 10.f);
  // 1100 / 1.2^25 is about 11.53, still above 10, and one more press gives about 9.61, so the
  // distance ends near 409.61 after 26 changing presses.
  EXPECT_GT(world->viewDistance - 400.f, 10.f / 1.2f) << "the last press went below 410";

  // Raising: the mirror image, no change once 4000 or more beyond 400.
  world->viewDistance = 1500.f;
  // Each press must raise the distance until one leaves it unchanged; that press breaks out with
  // nbPresses equal to the number of raises.
  for (nbPresses = 0; nbPresses < 100; ++nbPresses) {
    float previous = world->viewDistance;
    handle(optionsMenu, press(380, 270));
    if (world->viewDistance == previous)
      break;
    EXPECT_GT(world->viewDistance, previous);
  }
  // 1100 times 1.2 to the powers 1 to 8 gives 1320, 1584, 1900.8, 2280.96, 2737.15, 3284.58,
  // 3941.50 and 4729.80; only the eighth reaches 4000, so the ninth press changes nothing.
  EXPECT_EQ(nbPresses, 8);
  EXPECT_GE(world->viewDistance - 400.f, 4000.f);
  // 400 + 4729.80 is about 5129.8, under 5200.
  EXPECT_LT(world->viewDistance, 5200.f);
  // And back down from the top.
  handle(optionsMenu, press(260, 270));
  // One press down divides 4729.80 by 1.2, about 3941.5, back under 4000.
  EXPECT_LT(world->viewDistance - 400.f, 4000.f);
}

struct DisplayCase {
  const char *name;
  MouseEvent event;
  bool isEverFullscreenBefore;
  const char *console;
  bool isEverFullscreenAfter;
};

// Display rows: a full-screen choice names its size on the console and sets
// everFullscreen; the windowed choice acts only before any of them.
TEST_F(MenusTest, DisplayRowsChooseTheirModes) {
  // Only the test screen's own size is chosen here: the X server is shared
  // with other tests. The other sizes and the desktop mode are chosen in
  // the end-to-end tests, each on its own server.
  const DisplayCase cases[] = {
      {"windowed", press(120, 125), false, "Set to windowed mode 800x600\n", false},
      {"windowed, just inside", press(51, 101), false, "Set to windowed mode 800x600\n", false},
      {"windowed after a full-screen choice", press(120, 125), true, "", true},
      {"1280 x 1024", press(150, 199), false, "Set to fullscreen mode 1280x1024\n", true},
      {"1280 x 1024, just inside", press(249, 151), false, "Set to fullscreen mode 1280x1024\n",
       true},
      {"top border", press(120, 100), false, "", false},
      {"bottom border", press(120, 200), false, "", false},
      {"right border", press(450, 175), false, "", false},
      {"left border", press(50, 175), false, "", false},
  };
  for (const DisplayCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Set before each case because the windowed choice acts only while no full-screen choice has
    // been made.
    everFullscreen = c.isEverFullscreenBefore;
    testing::internal::CaptureStdout();
    Screen screen = handle(optionsMenu, c.event);
    std::string console = testing::internal::GetCapturedStdout();
    // The mode's own line comes first; the window placement's lines follow.
    if (*c.console == '\0')
      EXPECT_EQ(console, "");
    else
      EXPECT_EQ(console.rfind(c.console, 0), 0u) << console;
    EXPECT_EQ(screen, optionsMenu);
    // Full-screen choices set everFullscreen; the windowed choice and border presses leave it as
    // it was.
    EXPECT_EQ(everFullscreen, c.isEverFullscreenAfter);
  }
  // Back to the test window's own size for the tests that follow.
  deviceManager->setWindowedMode(800, 600);
}

// Down the display rows: every border, the one the rows share included,
// picks nothing. Column 0 of the first row is the windowed choice, column 1
// of the second row the test screen's own size.
TEST_F(MenusTest, DisplayRowBordersPickNothing) {
  const struct {
    int x, y;
    const char *console;
  } cases[] = {
      {120, 100, ""},
      {120, 101, "Set to windowed mode 800x600\n"},
      {120, 149, "Set to windowed mode 800x600\n"},
      {200, 150, ""},
      {200, 151, "Set to fullscreen mode 1280x1024\n"},
      {200, 199, "Set to fullscreen mode 1280x1024\n"},
      {200, 200, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("y = " + std::to_string(c.y) + ", x = " + std::to_string(c.x));
    everFullscreen = false;
    testing::internal::CaptureStdout();
    handle(optionsMenu, press(c.x, c.y));
    std::string console = testing::internal::GetCapturedStdout();
    if (*c.console == '\0')
      EXPECT_EQ(console, "");
    else
      EXPECT_EQ(console.rfind(c.console, 0), 0u) << console;
    // Ties the flag to the console: it must be set exactly when the printed line names a
    // full-screen mode.
    EXPECT_EQ(everFullscreen, console.find("fullscreen") != std::string::npos);
  }
  // A case may have switched the display, so the test window goes back to 800x600 for later tests.
  deviceManager->setWindowedMode(800, 600);
}

TEST(MenusFrameRateTest, SixSignificantDigitsAndNoDivisionByZero) {
  const struct {
    int64_t periodUs;
    const char *text;
  } cases[] = {
      {10100, "FPS: 99.0099\n"}, {10000, "FPS: 100\n"}, {200000, "FPS: 5\n"}, {3, "FPS: 333333\n"},
      {7, "FPS: 142857\n"},      {1, "FPS: 1e+06\n"},   {0, "FPS: -\n"},      {-5, "FPS: -\n"},
  };
  // The text is one million divided by the period in microseconds with six significant digits:
  // 10100 gives 99.0099, 3 gives 333333 and 1 gives 1e+06; zero and negative periods print a dash
  // instead of dividing.
  for (const auto &c : cases)
    EXPECT_EQ(frameRateText(c.periodUs), c.text) << c.periodUs;
}

}  // namespace
