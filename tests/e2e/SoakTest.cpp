// A long random-input soak of the default game: random keys (the editor's
// chords, the cube type dialog, the main and options menus among them),
// clicks, drags, wheel steps and pointer moves for a set time, then an end
// through the main menu. Passes when the game never ended in a sanitizer
// report or a failure status, and "world.dat" and "quicksave.sav" still load
// in a fresh start. Quitting through the main menu in the middle ("q" or the
// button while the menu is shown) is a normal end: the soak checks it and
// starts the game again on the same folder.
// SOAK_SEED replays a run (the seed is printed at the start); SOAK_SECONDS
// sets its length (120 by default).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "SoakInput.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

// The game's window may be gone (the game quit) between two questions
// about it: an X error then is no reason to end the soak.
int ignoreXError(Display *, XErrorEvent *) {
  return 0;
}

unsigned long environmentNumber(const char *name, unsigned long fallback) {
  const char *text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

// Sanitizer and failed-check reports on the error stream.
std::string problemsIn(const std::string &errors) {
  for (const char *mark : {"Sanitizer", "runtime error:", "ERROR :"}) {
    size_t at = errors.find(mark);
    if (at != std::string::npos)
      return errors.substr(at >= 2000 ? at - 2000 : 0, 6000);
  }
  return "";
}

// Main menu buttons (window pixels): blue where the label never reaches.
bool isPlainButtonAt(const Screenshot &shot, int x, int y) {
  std::vector<int> p = shot.at(x, y);
  return p.size() == 3 &&
         std::abs(p[0] - 76) + std::abs(p[1] - 107) + std::abs(p[2] - 161) < 40;
}
bool isMainMenuShown(const Screenshot &shot) {
  return isPlainButtonAt(shot, 100, 156) && isPlainButtonAt(shot, 100, 356);
}
bool isOptionsMenuShown(const Screenshot &shot) {
  return isPlainButtonAt(shot, 235, 16) && !isPlainButtonAt(shot, 100, 356);
}

class SoakTest : public testing::Test {
 protected:
  void startGame() {
    // The console of every start stays beside the working folder.
    if (nbStarts > 0) {
      std::string root = game.workingFolder() + "/../start" + std::to_string(nbStarts);
      writeText(root + "-stdout.txt", game.standardOutput());
      writeText(root + "-stderr.txt", game.standardError());
    }
    ++nbStarts;
    game.start();
    ASSERT_TRUE(game.waitForOutput(initializedLine, 120000))
        << game.standardOutput() << game.standardError();
    window = game.waitForWindow();
    ASSERT_NE(window, 0u);
    pause(1000);
  }

  // Escape until the main menu shows (the options menu is left by Back, a
  // dialog is closed by Escape), then its Quit button; again while the game
  // has not ended half a minute later. Keys and buttons the soak may have
  // left held are released first. Escape also closes the main menu, and a
  // large world may take seconds a frame: after each key or click the
  // screen is watched until a menu shows before anything more is sent.
  int quitThroughMainMenu() {
    game.runTool({"xdotool", "keyup", "F2", "F3", "t", "1", "2", "3", "4", "space", "mouseup",
                  "1", "mouseup", "2", "mouseup", "3"});
    for (int round = 0; round < 6 && game.isRunning(); ++round) {
      if (round > 0) {
        std::printf("the game still runs half a minute after Quit: once more\n");
        std::fflush(stdout);
      }
      for (int attempt = 0; attempt < 20 && game.isRunning(); ++attempt) {
        Screenshot shot = game.screenshot(window);
        if (isMainMenuShown(shot)) {
          game.click(window, 100, 382);
          break;
        }
        if (isOptionsMenuShown(shot))
          game.click(window, 235, 30);
        else
          game.key(window, "Escape");
        // A long editor action (a landscape, all shadows) may hold the frames.
        for (int waited = 0; waited < 15000 && game.isRunning(); waited += 300) {
          pause(300);
          Screenshot now = game.screenshot(window);
          if (isMainMenuShown(now) || isOptionsMenuShown(now))
            break;
        }
      }
      for (int waited = 0; waited < 30000 && game.isRunning(); waited += 500)
        pause(500);
    }
    if (game.isRunning())
      ADD_FAILURE() << "the game did not end through the main menu; its threads:\n"
                    << threadsOfTheGame();
    return game.waitForExit(1000);
  }

  // Holds a key until the game prints the text (a large world may take
  // seconds a frame, and the script reads keys held over a frame).
  bool holdUntilOutput(const std::string &key, const std::string &text, int timeoutMs) {
    game.focus(window);
    game.runTool({"xdotool", "keydown", key});
    bool isPrinted = game.waitForOutput(text, timeoutMs);
    game.runTool({"xdotool", "keyup", key});
    return isPrinted;
  }

  // The game's call stacks, from the debugger, when it can be found.
  std::string threadsOfTheGame() {
    std::string children = game.runTool(
        {"sh", "-c", "pgrep -P " + std::to_string(getpid()) + " -x cubeworld || true"});
    if (children.empty())
      return "";
    std::string pid = children.substr(0, children.find('\n'));
    return game.runTool({"sh", "-c", "gdb -p " + pid +
                                         " -batch -ex 'thread apply all bt' 2>&1 | tail -150"});
  }

  // The game's end: status 0 and nothing reported on the error stream.
  void expectCleanEnd(int status, const std::string &when) {
    EXPECT_EQ(status, 0) << when << "\n" << game.standardError();
    std::string problems = problemsIn(game.standardError());
    EXPECT_EQ(problems, "") << when;
  }

  static void writeText(const std::string &path, const std::string &text) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
      return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }

  GameProcess game;
  unsigned long window = 0;
  int nbStarts = 0;
};

TEST_F(SoakTest, RandomInputThenQuitThroughTheMenu) {
  unsigned long seed = environmentNumber("SOAK_SEED", std::random_device()());
  unsigned long seconds = environmentNumber("SOAK_SECONDS", 120);
  std::printf("SOAK_SEED=%lu SOAK_SECONDS=%lu\n", seed, seconds);
  XSetErrorHandler(ignoreXError);
  std::fflush(stdout);

  startGame();
  if (HasFatalFailure())
    return;
  SoakInput input(game, static_cast<unsigned>(seed));
  input.window = window;
  std::deque<std::string> recent;
  int restarts = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::string action = input.sendOne();
    recent.push_back(action);
    if (recent.size() > 30)
      recent.pop_front();
    if (game.isRunning())
      continue;
    int status = game.waitForExit();
    std::string lastActions;
    for (const std::string &text : recent)
      lastActions += "  " + text + "\n";
    if (status != 0 || problemsIn(game.standardError()) != "") {
      expectCleanEnd(status, "the game ended during the soak (seed " + std::to_string(seed) +
                                 ", event " + std::to_string(input.nbEvents) +
                                 "); the last actions:\n" + lastActions);
      return;
    }
    // "q" or the Quit button while the main menu was shown.
    ++restarts;
    std::printf("the game quit through its menu at event %d; started again\n", input.nbEvents);
    std::fflush(stdout);
    startGame();
    if (HasFatalFailure())
      return;
    input.window = window;
  }

  expectCleanEnd(quitThroughMainMenu(),
                 "the end through the main menu (seed " + std::to_string(seed) + ")");
  std::printf("soak: seed %lu, %lu s, %d events sent, %d restarts after a menu quit\n", seed,
              seconds, input.nbEvents, restarts);
  for (const auto &count : input.countsByKind)
    std::printf("  %s: %d\n", count.first.c_str(), count.second);
  std::fflush(stdout);

  // What the soak left loads: the world at the start, the save-game on "l".
  std::string saveGame = game.workingFolder() + "/quicksave.sav";
  bool isSaveGameThere = !readWhole(saveGame).empty();
  startGame();
  if (HasFatalFailure())
    return;
  EXPECT_NE(game.standardOutput().find("==== Loading world done"), std::string::npos);
  std::printf(isSaveGameThere ? "the soak left a save-game: loaded again with \"l\"\n"
                              : "the soak left no save-game\n");
  std::fflush(stdout);
  if (isSaveGameThere) {
    // Past the title picture (its green ground strip across the window),
    // then the load key of the script.
    game.focus(window);
    game.runTool({"xdotool", "keydown", "space"});
    bool isTitleGone = false;
    for (int waited = 0; waited < 60000 && !isTitleGone; waited += 500) {
      pause(500);
      std::vector<int> strip = game.screenshot(window).at(400, 450);
      isTitleGone = strip.size() == 3 && std::abs(strip[0] - 40) + std::abs(strip[1] - 110) +
                                                 std::abs(strip[2] - 40) >= 40;
    }
    game.runTool({"xdotool", "keyup", "space"});
    EXPECT_TRUE(isTitleGone);
    pause(1000);
    EXPECT_TRUE(holdUntilOutput("l", "Loading game from file quicksave.sav", 60000))
        << game.standardOutput();
    pause(500);
    EXPECT_EQ(game.standardOutput().find("is damaged"), std::string::npos)
        << game.standardOutput();
  }
  expectCleanEnd(quitThroughMainMenu(), "the start on what the soak left");
}

}  // namespace
