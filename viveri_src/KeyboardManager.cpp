// Keyboard state fed by the freeglut callbacks during the event poll.
#include "KeyboardManager.h"

#include "FatalReport.h"

#include <GL/freeglut.h>

#include <cstring>

KeyboardManager *keyboardManager = nullptr;

namespace {

// The instance the static freeglut callbacks forward to.
KeyboardManager *callbackTarget = nullptr;

// Each callback ignores the mouse position and only queues the event. callbackTarget must have
// been set by registerCallbacks before freeglut delivers keys.
void keyDown(unsigned char c, int, int) {
  callbackTarget->queueCharacter(c, true);
}
void keyUp(unsigned char c, int, int) {
  callbackTarget->queueCharacter(c, false);
}
void specialDown(int key, int, int) {
  callbackTarget->queueSpecial(key, true);
}
void specialUp(int key, int, int) {
  callbackTarget->queueSpecial(key, false);
}

}  // namespace

KeyboardManager::KeyboardManager() {
  std::memset(isKeyDown, 0, sizeof(isKeyDown));
  std::memset(isKeyHeld, 0, sizeof(isKeyHeld));
}

// isKeyHeld always follows the key, while isKeyDown copies it only while held keys are shown.
void KeyboardManager::setHeld(int code, uint8_t isDown) {
  isKeyHeld[code] = isDown;
  if (!isHeldKeysHidden)
    isKeyDown[code] = isDown;
}

// Unhiding copies the whole held set, so a key pressed while hidden reads as down at once.
void KeyboardManager::setHeldKeysHidden(bool isHidden) {
  isHeldKeysHidden = isHidden;
  if (isHidden)
    std::memset(isKeyDown, 0, sizeof(isKeyDown));
  else
    std::memcpy(isKeyDown, isKeyHeld, sizeof(isKeyDown));
}

void KeyboardManager::registerCallbacks(KeyboardManager *instance) {
  // The check reads as it would inside a member called on a missing instance.
  if (instance == nullptr)
    reportFatal(__DATE__, __FILE__, "this != NULL", __LINE__, __TIME__, nullptr);
  callbackTarget = instance;
  glutKeyboardFunc(keyDown);
  glutKeyboardUpFunc(keyUp);
  glutSpecialFunc(specialDown);
  glutSpecialUpFunc(specialUp);
}

// F1–F12 fill 256–267, which ends at the last slot of the nbKeyCodes arrays. Arrows and page keys
// reuse 28–34, the same slots as characters of those values.
int KeyboardManager::mapSpecialKey(int glutKey) {
  switch (glutKey) {
    case GLUT_KEY_F1:
      return 256;
    case GLUT_KEY_F2:
      return 257;
    case GLUT_KEY_F3:
      return 258;
    case GLUT_KEY_F4:
      return 259;
    case GLUT_KEY_F5:
      return 260;
    case GLUT_KEY_F6:
      return 261;
    case GLUT_KEY_F7:
      return 262;
    case GLUT_KEY_F8:
      return 263;
    case GLUT_KEY_F9:
      return 264;
    case GLUT_KEY_F10:
      return 265;
    case GLUT_KEY_F11:
      return 266;
    case GLUT_KEY_F12:
      return 267;
    case GLUT_KEY_RIGHT:
      return keyCodeRight;
    case GLUT_KEY_LEFT:
      return keyCodeLeft;
    case GLUT_KEY_UP:
      return keyCodeUp;
    case GLUT_KEY_DOWN:
      return keyCodeDown;
    case GLUT_KEY_PAGE_UP:
      return keyCodePageUp;
    case GLUT_KEY_PAGE_DOWN:
      return keyCodePageDown;
    default:
      return -1;
  }
}

void KeyboardManager::applyKey(int code, bool isDown) {
  // Only presses reach typedKeys; a release changes held state alone.
  if (isDown)
    typedKeys.push_back(code);
  setHeld(code, isDown ? 1 : 0);
}

void KeyboardManager::onCharacterDown(unsigned char c) {
  applyKey(c, true);
}

void KeyboardManager::onCharacterUp(unsigned char c) {
  applyKey(c, false);
}

void KeyboardManager::onSpecialDown(int glutKey) {
  int code = mapSpecialKey(glutKey);
  if (code >= 0)
    applyKey(code, true);
}

void KeyboardManager::onSpecialUp(int glutKey) {
  int code = mapSpecialKey(glutKey);
  if (code >= 0)
    applyKey(code, false);
}

void KeyboardManager::queueCharacter(unsigned char c, bool isDown) {
  // Each event is stamped with the current poll count, which isRepeatAt compares to pair a release
  // with a press from the same poll.
  queuedKeys.push_back(QueuedKey{c, isDown, nbPolls});
}

void KeyboardManager::queueSpecial(int glutKey, bool isDown) {
  int code = mapSpecialKey(glutKey);
  if (code >= 0)
    queuedKeys.push_back(QueuedKey{code, isDown, nbPolls});
}

void KeyboardManager::endPoll() {
  ++nbPolls;
}

bool KeyboardManager::isRepeatAt(size_t index) const {
  if (areRepeatsPressesOnly || index + 1 >= queuedKeys.size())
    return false;
  const QueuedKey &release = queuedKeys[index], &press = queuedKeys[index + 1];
  return !release.isDown && press.isDown && press.code == release.code &&
         press.poll == release.poll;
}

void KeyboardManager::takeQueuedKeys() {
  // The flood test is made once, on the queue size at entry (over 32). When it holds, every event
  // is let through.
  const bool isFlooded = queuedKeys.size() > maxQueuedKeys;
  bool isAnyPressed = false;
  uint8_t isReleased[nbKeyCodes] = {};
  size_t nbTaken = 0;
  // Example with three events from separate polls: A down, A up, A down. Frame 1 takes the press
  // and stops at the release. Frame 2 takes the release and stops at the second press, since A was
  // released. Frame 3 takes that press, so A reads held, up, held.
  while (nbTaken < queuedKeys.size()) {
    const QueuedKey event = queuedKeys[nbTaken];
    // An auto-repeat is taken whole and counts as a press.
    const size_t length = isRepeatAt(nbTaken) ? 2 : 1;
    const bool isPress = event.isDown || length == 2;
    // A press waits only behind a release of the same key taken this frame. A repeat pair starts
    // with a release, so event.isDown is false and it never waits. A release waits once any press
    // has been taken.
    const bool isWaiting = isPress ? event.isDown && isReleased[event.code] : isAnyPressed;
    if (isWaiting && !isFlooded)
      break;
    for (size_t i = nbTaken; i < nbTaken + length; ++i)
      applyKey(queuedKeys[i].code, queuedKeys[i].isDown);
    if (!isPress)
      isReleased[event.code] = 1;
    isAnyPressed = isAnyPressed || isPress;
    nbTaken += length;
  }
  // Only the taken prefix is removed; the event that stopped the loop stays first for the next
  // frame.
  queuedKeys.erase(queuedKeys.begin(), queuedKeys.begin() + static_cast<std::ptrdiff_t>(nbTaken));
  nbTakenInAll += nbTaken;
}
