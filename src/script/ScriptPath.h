// File names a world's script hands over (save-games, pictures, models,
// sounds), checked against the game folder, the working folder, before
// anything opens them: a downloaded script runs with the player's rights.
#pragma once

#include <string>

class ScriptPath {
 public:
  // "" when the name may be used: a relative path whose components are
  // neither empty nor "." nor "..", whose folders exist, and in which no step
  // (a folder, or the file itself when it exists) is a symbolic link that
  // leads out of the game folder; the file, when it exists, is a regular
  // file. Otherwise why not, in a few words.
  static std::string refusalOf(const std::string &name);
  // For saveGame and loadGame: a refused name prints one console line and
  // gives false; nothing is then read or written.
  static bool isSaveNameAllowed(const std::string &name);
  // For the files the script loads: a refused path ends in the fatal report,
  // which names it. In creator mode a file that does not exist ends there
  // too, before the engine's loaders would fail on it.
  static void checkAssetPath(const std::string &name);
  // The same for a name of the script's (length bytes at name): nothing of
  // the caller's needs to be alive when the report leaves for the script in
  // creator mode.
  static void checkAssetPath(const char *name, size_t length);
  // The name as a console line can show it: bytes below 32 as "?".
  static std::string printable(const std::string &name);
};
