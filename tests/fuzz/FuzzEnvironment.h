// What the fuzz cases share within one process: a throw-away working folder
// holding links to the game's data, the GL device with its sprite manager,
// the sound manager, the font and a running world, each made on first use
// and kept until the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Font;
class SoundManager;
class World;

class FuzzEnvironment {
 public:
  // Moves into a new folder beside the system's temporary files, with links
  // to everything of the game folder except "world.dat", "world.lua" and
  // save-games (copied or left out: the cases write those). The game folder
  // is CUBEWORLD_GAME_DIR when set, else the one of the build.
  static void enterWorkingFolder();
  static void openDevice();
  static SoundManager *soundManager();
  static Font *font();
  // The world loaded from the game's "world.dat".
  static World *world();

  static void writeFile(const std::string &name, const uint8_t *data, size_t size);
};
