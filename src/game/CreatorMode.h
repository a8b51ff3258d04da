// Creator mode ("--dev"): the loop of editing the game's script, saving it
// and seeing it run. Saving "world.lua" (or "game.conf") reloads the script
// through the game's reloadScript, the world, the player and the editor
// kept; F5 reloads by hand. A failed script stops under a panel that names
// what failed and where, until the script is saved again. F6 shows the
// console's last lines in the window. Owned by the Game; without "--dev"
// there is none.
#pragma once

#include <memory>
#include <string>

#include "ConsoleLog.h"
#include "CreatorPanel.h"
#include "ScriptFileWatch.h"

class Font;
class Game;

class CreatorMode {
 public:
  // Keeps the console's lines from now on and watches the game folder;
  // script failures are kept for the panel from now on.
  CreatorMode();
  ~CreatorMode();
  CreatorMode(const CreatorMode &) = delete;
  CreatorMode &operator=(const CreatorMode &) = delete;

  // Whether creator mode takes this typed key (F5, F6) from the game.
  bool onKey(int key);
  // At the start of a frame: reloads the game's script when it was saved
  // or F5 was pressed.
  void reloadWhenDue(Game &game);
  // After the script's frame, before the menus: the panel when the script
  // failed, the console when shown, the notice while it lasts.
  void drawOverlays(Font &font);

  bool isConsoleShown = false;

  static const int reloadKeyCode = 260;   // F5
  static const int consoleKeyCode = 261;  // F6
  // The console lines kept, and how long a notice stays.
  static const size_t consoleLines = 200;
  static const int noticeMilliseconds = 2500;

 private:
  std::unique_ptr<ConsoleLog> consoleLog;
  ScriptFileWatch watch;
  CreatorPanel panel;
  bool isReloadRequested = false;
  std::string notice;
  int64_t noticeEndMs = 0;
};
