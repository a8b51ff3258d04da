// The one Game: owns the top-level objects (device, sounds, font, menu
// sprites, world, and later the script host) and fixes the order of the work done
// at start, in every frame and at the end. Lives on the run function's stack.
#pragma once

#include <string>

#include "SaveGameQuota.h"

class CreatorMode;
class Font;
class ScriptHost;
class SoundManager;
class Sprite;
class World;

// One typed key against the screen flags (main menu, options menu, running).
// Returns true when the key then goes on to the world: only while playing.
// While the editor has a dialog open, Escape neither shows nor hides a menu.
bool handleMenuKey(int key, bool isEditorDialogOpen, bool &isRunning, bool &isMainMenuShown,
                   bool &isOptionsMenuShown);

class Game {
 public:
  // In creator mode ("--dev") the script reloads when saved and its
  // failures stop it under a panel instead of ending the program.
  Game(const std::string &programPath, bool fullscreen, bool isCreatorMode = false);
  ~Game();
  Game(const Game &) = delete;
  Game &operator=(const Game &) = delete;

  // One pass of the loop; what it draws is shown by the next pass.
  void frame();
  // Drops the script state, if any, and loads the game script anew.
  void reloadScript();

  World *world;  // owned: indexed world, editor, player
  bool isRunning;
  bool isMainMenuShown;
  bool isOptionsMenuShown;
  Font *font;                  // owned; menus and script text
  SoundManager *soundManager;  // owned; its construction starts the audio library
  ScriptHost *scriptHost;      // owned; null until the first load
  // From the sprite manager, returned to it at the end.
  Sprite *mainMenuSprite;     // "menus/main_menu.png"
  Sprite *optionsMenuSprite;  // "menus/options_menu.png"
  Sprite *menuMouseSprite;    // "menus/menu_mouse.png", the pointer drawn by the program
  CreatorMode *creatorMode;   // owned; null outside creator mode
  // What the script's save-games may still add to the game folder this run.
  SaveGameQuota saveGameQuota;

 private:
  void handleTypedKeys();
  void handleMouseEvents();
  // The menu told to the script, the world's update, the save-games, the
  // script's frame: what a script that failed (creator mode) no longer does.
  void runScriptFrame();
  void shutdownScript();
  // The pending save-game load, then the pending save.
  void handleSaveGameRequests();
  void handleSaveRequest();
  // Whether the world's editor has a dialog open (its dialog step above 0).
  bool isEditorDialogOpen() const;
  // The script's lua_onMenuShown or lua_onMenuHidden, when it has them, in
  // the frame a menu appears or goes.
  void tellScriptOfMenu();
  bool wasMenuShown = false;
};
