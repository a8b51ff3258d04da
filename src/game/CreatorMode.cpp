// Creator mode: the reload on save or F5, the panel of a failed script, the
// console overlay and the reload notice.
#include "CreatorMode.h"

#include <cstdio>

#include "Game.h"
#include "GameConf.h"
#include "PlatformTime.h"
#include "ScriptFailure.h"
#include "ScriptHost.h"

CreatorMode::CreatorMode()
    : consoleLog(new ConsoleLog(consoleLines)), watch({scriptFileName, gameConfFileName}) {
  isScriptFailureKept = true;
}

CreatorMode::~CreatorMode() {
  isScriptFailureKept = false;
}

bool CreatorMode::onKey(int key) {
  if (key == reloadKeyCode) {
    isReloadRequested = true;
    return true;
  }
  if (key == consoleKeyCode) {
    isConsoleShown = !isConsoleShown;
    return true;
  }
  return false;
}

void CreatorMode::reloadWhenDue(Game &game) {
  bool isSaved = watch.hasChanged();
  if (!isSaved && !isReloadRequested)
    return;
  isReloadRequested = false;
  game.reloadScript();
  if (hasScriptFailed())
    return;
  printf("Script reloaded\n");
  fflush(stdout);
  notice = "Script reloaded";
  noticeEndMs = platformMicroseconds() / 1000 + noticeMilliseconds;
}

void CreatorMode::drawOverlays(Font &font) {
  // The script's frame, before anything is drawn over it; once it failed,
  // the last one kept stays under the panel.
  if (hasScriptFailed())
    panel.drawFailure(font, keptScriptFailure());
  else
    panel.keepFrame();
  if (isConsoleShown)
    panel.drawConsole(font, consoleLog->lines());
  if (!notice.empty() && platformMicroseconds() / 1000 < noticeEndMs)
    panel.drawNotice(font, notice);
}
