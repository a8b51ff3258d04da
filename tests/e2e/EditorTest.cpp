// The editor driven through the real game with X key events: the road of one
// editor action (a box from (0, 0, 0) to (40, 1, 1) split at the region
// border and saved), the saved world reloaded by a new game and saved again
// to the same bytes, the generated default landscape seen from the editor
// camera, chords of keys held the way a person holds them, and keys typed
// while a large world loads; coins drawn before any object is managed again;
// copy, paste, fill and pick, and the options kept for the next run.
#include <gtest/gtest.h>

#include <dirent.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameProcess.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

// A zone record's first bytes: centre and size (floats), type (int32).
std::string zoneRecord(float cx, float cy, float cz, float sx, float sy, float sz, int type) {
  float values[6] = {cx, cy, cz, sx, sy, sz};
  std::string bytes(28, '\0');
  std::memcpy(&bytes[0], values, 24);
  std::memcpy(&bytes[24], &type, 4);
  return bytes;
}

class EditorTest : public testing::Test {
 protected:
  void start(GameProcess &game) {
    game.start();
    ASSERT_TRUE(game.waitForOutput(initializedLine))
        << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    pause(1500);
    // Past the title picture, into the world, then editor mode.
    press(game, {"space"});
    pause(800);
    press(game, {"a"});
    pause(300);
  }
  // Keys typed one after the other.
  void press(GameProcess &game, const std::vector<std::string> &keys) {
    game.focus(window);
    std::vector<std::string> command = {"xdotool", "key", "--delay", "40"};
    command.insert(command.end(), keys.begin(), keys.end());
    game.runTool(command);
    pause(200);
  }
  void quit(GameProcess &game) {
    press(game, {"Escape"});
    press(game, {"q"});
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  }
  // Menu > Generate landscapes: a column every cube, up to 1000 random
  // cubes a region, then the 32 x 32-region landscape. The landscape menu,
  // 530 pixels high, opens at y = 100 and moves up to 70 to fit the
  // 600-pixel window; its option menus open at (100, 50).
  void clickTheLargestLandscape(GameProcess &game) {
    const int landscapesMenuY = 70;
    game.click(window, 750, 15);
    pause(300);
    game.click(window, 120, 50 + 30 + 50 * 3 + 25);
    pause(300);
    game.click(window, 170, landscapesMenuY + 30 + 50 * 1 + 25);
    pause(300);
    game.click(window, 120, 50 + 30 + 25);
    pause(300);
    game.click(window, 170, landscapesMenuY + 30 + 25);
    pause(300);
    game.click(window, 120, 50 + 30 + 50 * 6 + 25);
    pause(300);
    game.click(window, 170, landscapesMenuY + 30 + 50 * 9 + 10);
  }

  unsigned long window = 0;
};

TEST_F(EditorTest, BoxAcrossTheRegionBorderIsSavedAndReloadedToTheSameBytes) {
  std::string saved;
  {
    GameProcess game;
    start(game);
    // F2 + Delete: the landscape's cubes and objects gone, its types kept.
    // F2 is held over several frames (the landscape's first frames are slow
    // in the test build), as a person holds it.
    game.focus(window);
    game.runTool({"xdotool", "keydown", "F2"});
    pause(3000);
    game.runTool({"xdotool", "key", "Delete"});
    pause(3000);
    game.runTool({"xdotool", "keyup", "F2"});
    pause(500);
    std::vector<std::string> road = {"space"};
    for (int i = 0; i < 40; ++i)
      road.push_back("Left");
    road.insert(road.end(), {"Prior", "Up", "space", "s"});
    press(game, road);
    ASSERT_TRUE(game.waitForOutput("==== World saved to file")) << game.standardOutput();
    saved = readWhole(game.workingFolder() + "/world.dat");
    quit(game);
  }
  // The two pieces: cubes 0 to 32 and 32 to 40 along x, one cube on y and z,
  // of type 0, and no other zone (their shadow counts are all 0).
  std::string first = zoneRecord(160, 5, 5, 320, 10, 10, 0) + std::string(4 + 24, '\0');
  std::string second = zoneRecord(360, 5, 5, 80, 10, 10, 0) + std::string(4 + 24, '\0');
  EXPECT_EQ(countOf(saved, first), 1);
  EXPECT_EQ(countOf(saved, second), 1);
  // Six cube types and a small table: nothing of the landscape is left.
  EXPECT_LT(saved.size(), 20000u);

  // A new game loads it; "s" writes the same bytes.
  GameProcess game;
  std::ofstream(game.workingFolder() + "/world.dat", std::ios::binary | std::ios::trunc) << saved;
  start(game);
  press(game, {"s"});
  ASSERT_TRUE(game.waitForOutput("==== World saved to file")) << game.standardOutput();
  EXPECT_EQ(readWhole(game.workingFolder() + "/world.dat"), saved);
  quit(game);
}

TEST_F(EditorTest, DefaultLandscapeSeenFromTheEditorCamera) {
  GameProcess game;
  start(game);
  // Farther out (wheel down), then a look: ground, sky and the red cursor.
  game.wheel(window, 400, 300, -8);
  // The landscape's first frames are slow in the test build: looks are
  // taken until the ground and the sky show, for up to 30 seconds.
  int sky = 0, ground = 0;
  for (int attempt = 0; attempt < 30 && (sky <= 100 || ground <= 100); ++attempt) {
    pause(1000);
    Screenshot shot = game.screenshot(window);
    sky = 0;
    ground = 0;
    for (int y = 0; y < 600; y += 10)
      for (int x = 0; x < 800; x += 10) {
        std::vector<int> p = shot.at(x, y);
        if (p[2] > 150 && p[2] > p[0])
          ++sky;
        else if (p[1] > p[2])
          ++ground;
      }
  }
  EXPECT_GT(sky, 100);
  EXPECT_GT(ground, 100);
  quit(game);
}

// Waits until the text has been printed count times; the count reached.
int waitForCount(GameProcess &game, const std::string &text, int count) {
  for (int i = 0; i < 600 && countOf(game.standardOutput(), text) < count; ++i)
    pause(100);
  return countOf(game.standardOutput(), text);
}

// A PNG file's size and 8-bit RGB pixels; width 0 when it does not load.
Screenshot readPng(const std::string &path) {
  Screenshot picture;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0)
    return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

std::vector<std::string> filesIn(const std::string &folder) {
  std::vector<std::string> names;
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr)
    return names;
  while (dirent *entry = readdir(dir))
    if (entry->d_name[0] != '.')
      names.push_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Ctrl+Z and Ctrl+Y typed as a person types them: a box undone gives the
// bytes saved before it, redone the bytes saved after it. Then F12 twice:
// two PNG files of the window's size, the second not over the first.
TEST_F(EditorTest, UndoRedoWithRealKeysAndScreenshots) {
  GameProcess game;
  start(game);
  const std::string saved = "==== World saved to file";
  const std::string file = game.workingFolder() + "/world.dat";
  press(game, {"s"});
  ASSERT_EQ(waitForCount(game, saved, 1), 1) << game.standardOutput();
  std::string before = readWhole(file);
  press(game, {"space", "Left", "Left", "Prior", "Up", "space", "s"});
  ASSERT_EQ(waitForCount(game, saved, 2), 2) << game.standardOutput();
  std::string after = readWhole(file);
  EXPECT_NE(after, before);
  press(game, {"ctrl+z"});
  ASSERT_TRUE(game.waitForOutput("Undone (0 to undo, 1 to redo)\n")) << game.standardOutput();
  press(game, {"s"});
  ASSERT_EQ(waitForCount(game, saved, 3), 3) << game.standardOutput();
  EXPECT_EQ(readWhole(file), before);
  press(game, {"ctrl+y"});
  ASSERT_TRUE(game.waitForOutput("Redone (1 to undo, 0 to redo)\n")) << game.standardOutput();
  press(game, {"s"});
  ASSERT_EQ(waitForCount(game, saved, 4), 4) << game.standardOutput();
  EXPECT_EQ(readWhole(file), after);

  const std::string shot = "Screenshot saved to 'screenshots/cubeworld-";
  press(game, {"F12"});
  ASSERT_EQ(waitForCount(game, shot, 1), 1) << game.standardOutput();
  press(game, {"F12"});
  ASSERT_EQ(waitForCount(game, shot, 2), 2) << game.standardOutput();
  std::vector<std::string> names = filesIn(game.workingFolder() + "/screenshots");
  ASSERT_EQ(names.size(), 2u);
  // What the window shows now (the title picture over the editor, still).
  Screenshot shown = game.screenshot(window);
  ASSERT_GT(shown.width, 790);
  ASSERT_GT(shown.height, 590);
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.rfind("cubeworld-", 0), 0u);
    EXPECT_NE(game.standardOutput().find("'screenshots/" + name + "'"), std::string::npos);
    Screenshot picture = readPng(game.workingFolder() + "/screenshots/" + name);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // The frame the window shows, the right way up: nearly every pixel as
    // the server's own screenshot has it, and not one plain colour.
    int same = 0, lit = 0, samples = 0;
    for (int y = 2; y < shown.height; y += 8)
      for (int x = 2; x < shown.width; x += 8, ++samples) {
        std::vector<int> a = picture.at(x, y), b = shown.at(x, y);
        bool isSame = true;
        for (int c = 0; c < 3; ++c)
          isSame = isSame && std::abs(a[c] - b[c]) <= 24;
        same += isSame ? 1 : 0;
        lit += a[0] + a[1] + a[2] > 60 ? 1 : 0;
      }
    EXPECT_GT(same, samples * 9 / 10);
    EXPECT_GT(lit, samples / 2);
  }
  quit(game);
}

// Copy, paste, fill and pick with the keys and buttons a person uses, on
// the default world: a box built, then a box of ground and that box copied
// and pasted beside it, undone to the bytes saved before the paste; a fill
// of ground and box, undone likewise; a middle click on the grass makes
// its type current.
TEST_F(EditorTest, CopyPasteFillAndPickWithRealKeys) {
  GameProcess game;
  start(game);
  const std::string saved = "==== World saved to file";
  const std::string file = game.workingFolder() + "/world.dat";
  // A box of the first type on the plateau, from (0, 0, 0) to (2, 1, 1).
  press(game, {"space", "Left", "Left", "Prior", "Up", "space", "s"});
  ASSERT_EQ(waitForCount(game, saved, 1), 1) << game.standardOutput();
  const std::string built = readWhole(file);
  // Two cubes of ground under it and the box: (0, -2, 0) to (3, 1, 2).
  press(game, {"i", "Next", "Next", "space", "Left", "Left", "Left", "Prior", "Prior", "Prior",
               "Up", "Up", "ctrl+c"});
  ASSERT_TRUE(game.waitForOutput("(3 x 3 x 2 cubes)\n")) << game.standardOutput();
  EXPECT_EQ(game.standardOutput().find("Copied 0 boxes"), std::string::npos)
      << game.standardOutput();
  // Pasted 6 cubes to the right (towards -x), then saved, undone and saved.
  press(game, {"Right", "Right", "Right", "Right", "Right", "Right", "ctrl+v", "s"});
  ASSERT_TRUE(game.waitForOutput("objects at (-3, 1, 2)\n")) << game.standardOutput();
  ASSERT_EQ(waitForCount(game, saved, 2), 2) << game.standardOutput();
  EXPECT_NE(readWhole(file), built);
  press(game, {"ctrl+z", "s"});
  ASSERT_TRUE(game.waitForOutput("Undone (1 to undo, 1 to redo)\n")) << game.standardOutput();
  ASSERT_EQ(waitForCount(game, saved, 3), 3) << game.standardOutput();
  EXPECT_EQ(readWhole(file), built);

  // The box and the grass under it filled with the first type (dirt).
  press(game, {"i", "Next", "space", "Left", "Left", "Prior", "Prior", "Up", "f", "s"});
  ASSERT_TRUE(game.waitForOutput("with cube type 1\n")) << game.standardOutput();
  ASSERT_EQ(waitForCount(game, saved, 4), 4) << game.standardOutput();
  EXPECT_NE(readWhole(file), built);
  // The fill dropped the paste that could be redone.
  press(game, {"ctrl+z", "s"});
  ASSERT_EQ(waitForCount(game, "Undone (1 to undo, 1 to redo)\n", 2), 2)
      << game.standardOutput();
  ASSERT_EQ(waitForCount(game, saved, 5), 5) << game.standardOutput();
  EXPECT_EQ(readWhole(file), built);

  // Low in the window, between the camera and the cursor, lies the
  // plateau's grass (the second type).
  game.click(window, 400, 560, 2);
  EXPECT_TRUE(game.waitForOutput("Cube type 2 picked\n")) << game.standardOutput();
  quit(game);
}

// The editor's options set in one run are those of the next: three option
// menus and the wheel, then a new start in the same folder.
TEST_F(EditorTest, OptionsAreKeptForTheNextRun) {
  GameProcess game;
  start(game);
  EXPECT_TRUE(game.waitForOutput("No editor options in 'editor_options.txt': 50 random cubes, "
                                 "heightmap accuracy 2, height factor 2, camera distance 30\n"))
      << game.standardOutput();
  // Menu > Generate landscapes (which moves up to y = 70 to fit the
  // window); each option menu opens at (100, 50).
  const int landscapesMenuY = 70;
  game.click(window, 750, 15);
  pause(300);
  game.click(window, 120, 50 + 30 + 50 * 3 + 25);
  pause(300);
  struct Choice {
    int optionEntry;
    int valueEntry;
  };
  // No random cubes, a sample every 8 cubes, heights times 4.
  for (const Choice &choice : {Choice{0, 0}, Choice{1, 3}, Choice{2, 2}}) {
    game.click(window, 170, landscapesMenuY + 30 + 50 * choice.optionEntry + 25);
    pause(300);
    game.click(window, 120, 50 + 30 + 50 * choice.valueEntry + 25);
    pause(300);
  }
  // Two steps of the wheel away from the cursor, beside the menus.
  game.wheel(window, 40, 560, -2);
  const std::string expected =
      "random_cubes 0\nheightmap_accuracy 8\nheight_factor 4\ncamera_distance 60\n";
  std::string text;
  for (int i = 0; i < 300 && text.find(expected) == std::string::npos; ++i) {
    pause(100);
    text = readWhole(game.workingFolder() + "/editor_options.txt");
  }
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  quit(game);

  start(game);
  EXPECT_TRUE(game.waitForOutput("Editor options from 'editor_options.txt': 0 random cubes, "
                                 "heightmap accuracy 8, height factor 4, camera distance 60\n"))
      << game.standardOutput();
  quit(game);
}

// How far the progress bar is filled in a screenshot of the 800 x 600
// window: the x of the last white pixel inside the bar (from x = 10 to 790,
// y = 550 to 570), or -1 when the bar's ends are not there.
int progressBarEnd(const Screenshot &shot) {
  const int middle = 560;
  // The outline's lines may be drawn smoothed, at half brightness.
  auto isLit = [&](int x, int least) {
    std::vector<int> p = shot.at(x, middle);
    return p[0] > least && p[1] > least && p[2] > least;
  };
  if (shot.height <= middle || shot.width < 790 || !isLit(10, 100) || !isLit(789, 100))
    return -1;
  int end = -1;
  for (int x = 11; x < 788; ++x)
    if (isLit(x, 200))
      end = x;
  return end;
}

// The 32 x 32-region landscape from the menu takes a while: the window shows
// the loading's bar, filling up, while it runs, and keeps being redrawn.
TEST_F(EditorTest, LongGenerationShowsTheProgressBar) {
  GameProcess game;
  start(game);
  // The largest work the menu offers outlasts several screenshots.
  clickTheLargestLandscape(game);
  std::vector<int> ends;
  for (int i = 0; i < 600 && !game.waitForOutput("... Generate random full world done.", 10); ++i) {
    int end = progressBarEnd(game.screenshot(window));
    if (end > 0 && (ends.empty() || end != ends.back()))
      ends.push_back(end);
  }
  ASSERT_TRUE(game.waitForOutput("... Generate random full world done.", 1000))
      << game.standardOutput();
  // The bar seen; on an idle machine the work may end before a second
  // screenshot, and any fillings seen grow.
  ASSERT_GE(ends.size(), 1u);
  EXPECT_TRUE(std::is_sorted(ends.begin(), ends.end()));
  quit(game);
}

// A modifier held down over several frames while another key is typed, then
// released, with the server's key repeat off as for a person who holds a key
// no longer than the repeat delay.
TEST_F(EditorTest, ChordsHeldAsAPersonHoldsThem) {
  GameProcess game;
  std::string before = readWhole(game.workingFolder() + "/world.dat");
  ASSERT_FALSE(before.empty());
  start(game);
  game.runTool({"xset", "r", "off"});
  auto chord = [&](const std::string &held, const std::vector<std::string> &keys) {
    game.focus(window);
    game.runTool({"xdotool", "keydown", held});
    pause(600);
    for (const std::string &key : keys) {
      game.runTool({"xdotool", "key", key});
      pause(300);
    }
    game.runTool({"xdotool", "keyup", held});
    pause(400);
  };
  const std::string prefix = "Generate random at BasicVector<3,?(sizeof=4)> ";
  // "1" held + "g": the hillside rising toward +x at the cursor.
  chord("1", {"g"});
  EXPECT_TRUE(game.waitForOutput(prefix + "(0;0;0;) (type 1)=\n")) << game.standardOutput();
  // F2 held + Right: a step of 16 cubes (toward -x in the start view); then
  // "3" held + "g" there. The cursor stands on the hillside's first step
  // (y = 1), where the first generation left it.
  chord("F2", {"Right"});
  chord("3", {"g"});
  EXPECT_TRUE(game.waitForOutput(prefix + "(-16;1;0;) (type 3)=\n")) << game.standardOutput();
  // "t" held + Page Up: the script's second object type (the lantern); "i"
  // brings the cursor home, "s" saves, "x" places one there, "s" again.
  chord("t", {"Prior"});
  const std::string savedLine = "==== World saved to file";
  press(game, {"i", "s"});
  ASSERT_EQ(waitForCount(game, savedLine, 1), 1) << game.standardOutput();
  std::string generated = readWhole(game.workingFolder() + "/world.dat");
  press(game, {"x", "s"});
  ASSERT_EQ(waitForCount(game, savedLine, 2), 2) << game.standardOutput();
  std::string saved = readWhole(game.workingFolder() + "/world.dat");
  // One more object record at (0, 0, 0) of type 1.
  std::string lanternAtOrigin(12, '\0');
  lanternAtOrigin += std::string("\x01\0\0\0", 4);
  EXPECT_EQ(countOf(saved, lanternAtOrigin), countOf(generated, lanternAtOrigin) + 1);
  // No typed key slipped through as a plain "g": no flat region was made.
  EXPECT_EQ(game.standardOutput().find("(type 0)"), std::string::npos) << game.standardOutput();
  quit(game);
}

// The default script's coins drawn in a frame that managed no object since
// the last managed one was freed: the editor's cursor (and its camera) far
// out of the world, the world loaded again, then "i" brings the camera back
// over the coins at once.
TEST_F(EditorTest, CoinsDrawnBeforeAnyIsManagedAgain) {
  GameProcess game;
  start(game);
  game.focus(window);
  game.runTool({"xdotool", "keydown", "F2"});
  pause(600);
  for (int i = 0; i < 25; ++i)
    game.runTool({"xdotool", "key", "Right"});
  pause(600);
  game.runTool({"xdotool", "keyup", "F2"});
  pause(1000);
  press(game, {"l"});
  ASSERT_TRUE(game.waitForOutput("==== Loading world done")) << game.standardOutput();
  pause(1000);
  press(game, {"i"});
  pause(2000);
  EXPECT_TRUE(game.isRunning()) << game.standardError();
  quit(game);
}

// Loading a large world shows its progress, and showing progress polls the
// window: keys and clicks after the one that loads, in the same frame, and
// those arriving while the bar is shown, must not be read from the lists the
// poll refills.
class LoadWithProgressTest : public EditorTest {
 protected:
  // The largest landscape the menu makes, saved: it takes long enough to
  // load to show the bar many times. The game is then started again on
  // it, with no menu open.
  void startOnALargeWorld(GameProcess &game) {
    start(game);
    clickTheLargestLandscape(game);
    ASSERT_TRUE(game.waitForOutput("... Generate random full world done.", 120000))
        << game.standardOutput();
    press(game, {"s"});
    ASSERT_TRUE(game.waitForOutput("==== World saved to file", 120000)) << game.standardOutput();
    quit(game);
    start(game);
  }
  // "Saving" is printed as the save begins: what arrives now waits for the
  // frame after the save and is read in one poll.
  void waitForTheSaveToBegin(GameProcess &game) {
    ASSERT_TRUE(game.waitForOutput("==== Saving world to file", 60000)) << game.standardOutput();
  }
  // The second load (the first was at the start) has begun. Saving and
  // loading the large world take long on a loaded machine: the waits are
  // for the lines, as long as the large world's generation may take.
  void waitForTheLoadToBegin(GameProcess &game) {
    game.waitForOutputCount("==== Loading world from", 2, 120000);
    ASSERT_EQ(countOf(game.standardOutput(), "==== Loading world from"), 2)
        << game.standardOutput();
  }
  void expectLoadedOnceMoreAndQuit(GameProcess &game) {
    game.waitForOutputCount("==== Loading world done", 2, 120000);
    EXPECT_EQ(countOf(game.standardOutput(), "==== Loading world done"), 2)
        << game.standardOutput();
    quit(game);
    EXPECT_EQ(game.standardError().find("AddressSanitizer"), std::string::npos)
        << game.standardError();
  }
};

TEST_F(LoadWithProgressTest, KeysTypedWhileAWorldLoads) {
  GameProcess game;
  startOnALargeWorld(game);
  // "l" and three keys after it, typed during the save; 200 more keys
  // arrive while the world loads, and "s" last: none is lost, so the world
  // is saved again once loaded.
  game.focus(window);
  game.runTool({"xdotool", "key", "s"});
  waitForTheSaveToBegin(game);
  game.runTool({"xdotool", "key", "--delay", "0", "l", "i", "i", "i"});
  waitForTheLoadToBegin(game);
  std::vector<std::string> burst = {"xdotool", "key", "--delay", "0"};
  burst.insert(burst.end(), 200, "i");
  burst.push_back("s");
  game.runTool(burst);
  ASSERT_TRUE(game.waitForOutputCount("==== World saved to file", 2, 120000))
      << game.standardOutput();
  std::string out = game.standardOutput();
  size_t loaded = out.find("==== Loading world done", out.find("==== Loading world done") + 1);
  size_t savedAgain = out.find("==== Saving world to file", out.find("==== Saving world to file") + 1);
  EXPECT_LT(loaded, savedAgain) << out;
  expectLoadedOnceMoreAndQuit(game);
}

TEST_F(LoadWithProgressTest, PointerMovedWhileAWorldLoadsFromTheMenu) {
  GameProcess game;
  startOnALargeWorld(game);
  // Menu > Save and load: "Load" is clicked (a press and its release) while
  // "Save" runs; 200 pointer moves arrive while the world loads.
  game.click(window, 750, 15);
  pause(300);
  game.click(window, 120, 50 + 30 + 50 * 6 + 25);
  pause(300);
  game.click(window, 170, 100 + 30 + 25);
  waitForTheSaveToBegin(game);
  game.click(window, 170, 100 + 30 + 50 + 25);
  waitForTheLoadToBegin(game);
  std::vector<std::string> burst = {"xdotool"};
  for (int i = 0; i < 200; ++i)
    burst.insert(burst.end(), {"mousemove", "--window", std::to_string(window),
                               std::to_string(300 + i % 100), std::to_string(400 + i % 7)});
  game.runTool(burst);
  expectLoadedOnceMoreAndQuit(game);
}

}  // namespace
