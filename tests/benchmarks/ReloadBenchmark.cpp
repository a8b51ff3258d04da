// Creator mode's loop, timed: from saving the game's script to the first
// frame of the reloaded script. The real Game runs in creator mode in a
// throw-away copy of the game folder, paced as the game is (10 ms frame
// budget). Each round writes the folder's own script, with two lines that
// tell the round, to a new file and renames it over "world.lua" as editors
// save, then runs frames until the new script's lua_loop has run and its
// drawing is finished. Prints each round and the median. Not part of the
// unit tests.
//   reload_benchmark [--rounds N] [--game DIR]
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "GlobalVarTable.h"

namespace fs = std::filesystem;

namespace {

const char *const revisionName = "reload benchmark round";

double steadyMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string contentOf(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder's script, telling the round from its every frame.
std::string scriptOfRound(const std::string &script, int round) {
  return script + "\nlocal benchmarkLoop = lua_loop\nfunction lua_loop() benchmarkLoop() " +
         "setGlobalVar(\"" + revisionName + "\", " + std::to_string(round) + ") end\n";
}

}  // namespace

int main(int argc, char **argv) {
  int nbRounds = 20;
  std::string gameDir = CUBEWORLD_GAME_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0)
      nbRounds = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--game") == 0)
      gameDir = argv[i + 1];
  }
  char pattern[] = "/tmp/reload-benchmark-XXXXXX";
  if (mkdtemp(pattern) == nullptr)
    return 1;
  fs::path folder = pattern;
  fs::copy(gameDir, folder, fs::copy_options::recursive);
  fs::current_path(folder);
  std::string script = contentOf("world.lua");
  std::vector<double> times;
  {
    Game game(argv[0], false, true);
    for (int i = 0; i < 30; ++i)
      game.frame();
    for (int round = 1; round <= nbRounds; ++round) {
      std::ofstream(".world.lua.new", std::ios::trunc) << scriptOfRound(script, round);
      double saved = steadyMs();
      fs::rename(".world.lua.new", "world.lua");
      while (globalVarTable.getGlobalVar(revisionName) != round && steadyMs() - saved < 10000)
        game.frame();
      glFinish();
      double taken = steadyMs() - saved;
      times.push_back(taken);
      std::printf("Round %d: %.1f ms from the save to the reloaded script's first frame\n", round,
                  taken);
      // Saves come seconds apart; a few frames of play in between.
      for (int i = 0; i < 30; ++i)
        game.frame();
    }
    game.isRunning = false;
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("Save to first frame, %d rounds: median %.1f ms, min %.1f ms, max %.1f ms\n",
              nbRounds, sorted[sorted.size() / 2], sorted.front(), sorted.back());
  std::fflush(stdout);
  fs::current_path("/");
  fs::remove_all(folder);
  return 0;
}
