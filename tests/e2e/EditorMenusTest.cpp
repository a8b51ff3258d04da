// The editor's cube type dialog and menus driven through the real game with X
// events: F3 held with "q", six names typed and the four answers give a new
// cube type that the saved "world.dat" holds; a click on "Menu" and on the
// entries saves the world and shows the help picture. Screenshots go to
// E2E_SCREENSHOTS/ when that names a folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

// A cube type record: six length-prefixed names, then the three option bytes
// (0 means on) and the collidable byte (1 means on).
std::string cubeTypeRecord(const std::vector<std::string> &names, const bool options[3],
                           bool collidable) {
  std::string bytes;
  for (const std::string &name : names) {
    int32_t length = static_cast<int32_t>(name.size());
    bytes.append(reinterpret_cast<const char *>(&length), 4);
    bytes += name;
  }
  for (int i = 0; i < 3; ++i)
    bytes.push_back(options[i] ? 0 : 1);
  bytes.push_back(collidable ? 1 : 0);
  return bytes;
}

class EditorMenusTest : public testing::Test {
 protected:
  void start() {
    game.start();
    ASSERT_TRUE(game.waitForOutput(initializedLine))
        << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    game.waitForSize(window, 800, 600);
    pause(1500);
    // Past the title picture, into the world, then editor mode.
    keys({"space"});
    pause(800);
    keys({"a"});
    pause(500);
  }
  void keys(const std::vector<std::string> &names) {
    game.focus(window);
    std::vector<std::string> command = {"xdotool", "key", "--delay", "60"};
    command.insert(command.end(), names.begin(), names.end());
    game.runTool(command);
    pause(300);
  }
  void typeText(const std::string &text) {
    game.focus(window);
    game.runTool({"xdotool", "type", "--delay", "60", text});
    pause(300);
  }
  void keepScreenshot(const std::string &name) {
    if (const char *dir = std::getenv("E2E_SCREENSHOTS"))
      game.runTool({"import", "-window", std::to_string(window),
                    "png:" + std::string(dir) + "/" + name + ".png"});
  }
  void quit() {
    keys({"Escape"});
    keys({"q"});
    EXPECT_EQ(game.waitForExit(), 0) << game.standardError();
  }

  GameProcess game;
  unsigned long window = 0;
};

TEST_F(EditorMenusTest, NewCubeTypeThroughTheDialogIsSaved) {
  start();
  game.focus(window);
  // F3 held over several frames, as a person holds it, while "q" is typed.
  game.runTool({"xdotool", "keydown", "F3"});
  pause(800);
  game.runTool({"xdotool", "key", "q"});
  pause(800);
  game.runTool({"xdotool", "keyup", "F3"});
  pause(300);
  const std::vector<std::string> names = {"grass.png", "dirt.png", "stone.png",
                                          "sand.png",  "snow.png", "wood.png"};
  for (const std::string &name : names) {
    // The field still holds the previous name.
    std::vector<std::string> erase(12, "BackSpace");
    keys(erase);
    typeText(name);
    keys({"Return"});
  }
  keys({"y", "n", "y"});
  // The nine answered lines and the question are white text top-left.
  auto whitePixels = [](const Screenshot &shot) {
    return shot.nbWhitePixels(10, 16, 300, 176, 220);
  };
  Screenshot shot =
      game.waitForScreenshot(window, [&](const Screenshot &s) { return whitePixels(s) > 300; });
  keepScreenshot("cube_type_dialog_step10");
  EXPECT_GT(whitePixels(shot), 300);
  keys({"y"});
  ASSERT_TRUE(game.waitForOutput("Add cube type with grass.png, etc. and collidable = 1\n"))
      << game.standardOutput();
  keys({"s"});
  ASSERT_TRUE(game.waitForOutput("==== World saved to file")) << game.standardOutput();
  std::string saved = readWhole(game.workingFolder() + "/world.dat");
  const bool options[3] = {true, false, true};
  EXPECT_NE(saved.find(cubeTypeRecord(names, options, true)), std::string::npos);
  keepScreenshot("cube_type_added");
  quit();
}

TEST_F(EditorMenusTest, MenuButtonAndEntriesSaveTheWorldAndShowTheHelp) {
  start();
  // "Menu" in the top-right corner opens the root menu at (100, 50): seven
  // entries of 50 pixels under a 30-pixel title bar.
  game.click(window, 750, 15);
  pause(500);
  keepScreenshot("editor_root_menu");
  // "Save and load" (entry 6), then its "Save world into world.dat [s]"
  // (entry 0 of the menu opened at (150, 100)).
  game.click(window, 120, 50 + 30 + 50 * 6 + 25);
  pause(500);
  keepScreenshot("editor_save_and_load_menu");
  game.click(window, 170, 100 + 30 + 25);
  ASSERT_TRUE(game.waitForOutput("==== World saved to file")) << game.standardOutput();
  // A second root menu and its "Help": the key list under the help's title
  // bar at (150, 130).
  game.click(window, 750, 15);
  pause(500);
  game.click(window, 120, 50 + 30 + 25);
  Screenshot shot = game.waitForScreenshot(window, [](const Screenshot &s) {
    std::vector<int> p = s.at(700, 560);
    return p.size() == 3 && p[2] > p[0] && p[2] < 90 && p[0] < 40;
  });
  keepScreenshot("editor_help");
  ASSERT_EQ(shot.at(700, 560).size(), 3u);
  // The help panel's dark blue, and its yellow title text.
  std::vector<int> panel = shot.at(700, 560);
  EXPECT_LT(panel[0], 40);
  EXPECT_LT(panel[2], 90);
  EXPECT_GT(panel[2], panel[0]);
  int yellow = 0;
  for (int y = 140; y < 165; ++y)
    for (int x = 160; x < 300; ++x) {
      std::vector<int> p = shot.at(x, y);
      if (p[0] > 200 && p[1] > 170 && p[2] < 160)
        ++yellow;
    }
  EXPECT_GT(yellow, 30);
  quit();
}

}  // namespace
