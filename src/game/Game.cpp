// Start-up, frame and shut-down order of the game. Steps whose objects are not
// part of the program yet are marked where they join; the game script draws
// every frame.
#include "Game.h"

#include "CreatorMode.h"
#include "DeviceManager.h"
#include "FatalReport.h"
#include "Font.h"
#include "KeyboardManager.h"
#include "Menus.h"
#include "SaveGame.h"
#include "ScriptBudget.h"
#include "Scene2D.h"
#include "ScriptConsole.h"
#include "ScriptContext.h"
#include "ScriptFailure.h"
#include "LuaFuncs.h"
#include "ScriptHost.h"
#include "SoundManager.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "WindowScreenshot.h"
#include "World.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <vector>


bool handleMenuKey(int key, bool isEditorDialogOpen, bool &isRunning, bool &isMainMenuShown,
                   bool &isOptionsMenuShown) {
  if (isMainMenuShown) {
    if (key == keyCodeEscape && !isEditorDialogOpen) {
      isMainMenuShown = false;
      isOptionsMenuShown = false;
    }
    if (key == 'q' || key == 'Q')
      isRunning = false;
    return false;
  }
  if (isOptionsMenuShown) {
    isOptionsMenuShown = false;
    isMainMenuShown = true;
    return false;
  }
  if (key == keyCodeEscape && !isEditorDialogOpen) {
    isMainMenuShown = true;
    isOptionsMenuShown = false;
  }
  return true;
}

Game::Game(const std::string &programPath, bool fullscreen, bool isCreatorMode)
    : world(nullptr),
      isRunning(true),
      isMainMenuShown(false),
      isOptionsMenuShown(false),
      font(nullptr),
      soundManager(nullptr),
      scriptHost(nullptr),
      mainMenuSprite(nullptr),
      optionsMenuSprite(nullptr),
      menuMouseSprite(nullptr),
      creatorMode(nullptr),
      saveGameQuota(scriptLimits.saveGameBytes, scriptLimits.savedBytesPerRun) {
  // First, so that the console overlay has every line.
  if (isCreatorMode)
    creatorMode = new CreatorMode();
  printf("================ Initializing ...\n");
  fflush(stdout);
  // The window, the GL state, "extensions.txt" and the extension loader.
  DeviceManager::create(programPath, "", 800, 600, fullscreen);
  // The audio library starts with the sound manager.
  soundManager = new SoundManager(programPath);
  font = new Font("default_font.png");
  scene2D->isSceneSizeFollowingWindow = true;
  // The program draws its own pointer in the menus and the editor.
  glutSetCursor(GLUT_CURSOR_NONE);
  // The menu screens and the pointer, anchored at their top-left corner.
  mainMenuSprite = spriteManager->createSprite("menus/main_menu.png", 1);
  optionsMenuSprite = spriteManager->createSprite("menus/options_menu.png", 1);
  menuMouseSprite = spriteManager->createSprite("menus/menu_mouse.png", 1);
  mainMenuSprite->position = Int2(0, 0);
  optionsMenuSprite->position = Int2(0, 0);
  world = new World(font, soundManager);
  // The editor shows the names the script gives its object types.
  world->setObjectTypeName([this](int type) {
    return scriptHost != nullptr ? scriptHost->getObjectTypeName(type) : std::string();
  });
  reloadScript();
  printf("================ Initialized, first draw ...\n");
  fflush(stdout);
}

Game::~Game() {
  shutdownScript();
  // A save asked for in the last frame or by lua_onUninitGame is still written.
  handleSaveRequest();
  spriteManager->removeSprite(mainMenuSprite);
  spriteManager->removeSprite(optionsMenuSprite);
  spriteManager->removeSprite(menuMouseSprite);
  mainMenuSprite = optionsMenuSprite = menuMouseSprite = nullptr;
  delete world;
  world = nullptr;
  delete soundManager;
  soundManager = nullptr;
  delete font;
  font = nullptr;
  ASSERT(deviceManager != NULL);
  delete deviceManager;
  deviceManager = NULL;
  delete creatorMode;
  creatorMode = nullptr;
}

void Game::reloadScript() {
  printf("==== Reload script file\n");
  fflush(stdout);
  shutdownScript();
  // The world is known before the script's main chunk runs, so top-level
  // calls may already use it.
  scriptContext.world = world;
  scriptHost = ScriptHost::loadScript(scriptLibrary, soundManager, font);
  scriptContext.world = world;
  scriptHost->callScriptFunction("lua_onInitGame");
  // Creator mode: a script that failed is not reloaded yet.
  if (hasScriptFailed())
    return;
  printf("==== Script file reloaded\n");
  fflush(stdout);
}

void Game::shutdownScript() {
  if (scriptHost == nullptr)
    return;
  scriptHost->unloadScript();
  delete scriptHost;
  scriptHost = nullptr;
  // A flood's last line is the script's last word.
  scriptConsole.flush();
}

void Game::handleSaveGameRequests() {
  std::string loadName = scriptContext.loadGameFileName;
  scriptContext.loadGameFileName = "";
  if (!loadName.empty())
    loadGameFile(loadName, world, saveGameQuota);
  handleSaveRequest();
}

void Game::handleSaveRequest() {
  std::string saveName = scriptContext.saveGameFileName;
  scriptContext.saveGameFileName = "";
  if (!saveName.empty())
    saveGameFile(saveName, world, saveGameQuota);
}

void Game::runScriptFrame() {
  tellScriptOfMenu();
  scriptContext.world = world;
  world->update(scriptHost->lua);
  handleSaveGameRequests();
  world->indexedWorld.waterEnabled = scriptContext.isWaterEnabled;
  const Colour &fog = scriptContext.fogColor;
  world->fogColor[0] = fog.r;
  world->fogColor[1] = fog.g;
  world->fogColor[2] = fog.b;
  world->fogColor[3] = fog.a;
  // The script draws the frame.
  scriptHost->callScriptFunction("lua_loop");
}

bool Game::isEditorDialogOpen() const {
  return world->isEditorDialogOpen();
}

void Game::tellScriptOfMenu() {
  bool isMenuShown = isMainMenuShown || isOptionsMenuShown;
  if (isMenuShown == wasMenuShown)
    return;
  wasMenuShown = isMenuShown;
  scriptHost->callOptionalFunction(isMenuShown ? "lua_onMenuShown" : "lua_onMenuHidden");
}

void Game::handleTypedKeys() {
  // A key's action may show progress (landscapes, shadows of every region),
  // which polls the window and refills the list: the frame's keys are a copy.
  const std::vector<int> keys = keyboardManager->typedKeys;
  for (int key : keys) {
    // F12 in any mode writes this frame once drawn; the key then goes on
    // as before.
    if (key == WindowScreenshot::keyCode)
      WindowScreenshot::request();
    if (creatorMode != nullptr && creatorMode->onKey(key))
      continue;
    bool reachesWorld =
        handleMenuKey(key, isEditorDialogOpen(), isRunning, isMainMenuShown, isOptionsMenuShown);
    // A failed script stops the game: only the menus take keys.
    if (!reachesWorld || hasScriptFailed())
      continue;
    int nbObjectTypes = scriptHost->getNbObjectTypes();
    world->onKey(static_cast<char>(key & 0xFF), nbObjectTypes);
  }
}

void Game::handleMouseEvents() {
  // The same for the mouse: a menu entry may start a long action.
  const std::vector<MouseEvent> events = mouseEvents;
  for (const MouseEvent &event : events) {
    if (isMainMenuShown || isOptionsMenuShown) {
      handleMenuMouse(*this, event);
      continue;
    }
    if (hasScriptFailed())
      continue;
    int nbObjectTypes = scriptHost->getNbObjectTypes();
    world->onMouse(event, nbObjectTypes);
  }
}

void Game::frame() {
  // Shows the previous frame, holds the budget, polls events, measures the period.
  deviceManager->nextFrame();
  if (creatorMode != nullptr)
    creatorMode->reloadWhenDue(*this);
  handleTypedKeys();
  // Keys and buttons held while a menu is shown reach neither the player nor
  // the script.
  keyboardManager->setHeldKeysHidden(isMainMenuShown || isOptionsMenuShown);
  setHeldMouseButtonsHidden(isMainMenuShown || isOptionsMenuShown);
  handleMouseEvents();
  if (!hasScriptFailed())
    runScriptFrame();
  // The end of a flood of script lines shows even when the script stops printing.
  scriptConsole.flushIfDue();
  // Creator mode: the failed script's panel, the console, the notice.
  if (creatorMode != nullptr)
    creatorMode->drawOverlays(*font);
  // Darkened screen, menu picture and frame rate, when a menu is shown.
  drawMenuOverlay(*this);
  // The program's own pointer, over a menu or in editor mode.
  if (isMainMenuShown || isOptionsMenuShown || world->isEditorMode) {
    // The pointer is drawn in 2D whatever the frame left; the state stays
    // so for the next frame.
    applyMenuDrawingState();
    glColor4f(1, 1, 1, 1);
    menuMouseSprite->position = mousePosition2D;
    menuMouseSprite->draw();
  }
  WindowScreenshot::saveRequested();
  if (scriptContext.quitRequested)
    isRunning = false;
}
