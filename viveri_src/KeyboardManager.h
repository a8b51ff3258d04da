// Keys held right now and keys typed since the last frame. Ordinary keys are
// the character freeglut delivers (0-255); function keys F1-F12 map to
// 256-267, arrows to 28-31, Page Up/Down to 33/34. While the game shows a
// menu the held keys are hidden: isKeyDown reads all 0 for the player, the
// editor and the scripts, and shows the keys still held once the menu goes.
//
// The window's key events wait in arrival order until a frame takes them. A
// frame takes them up to the first release that comes after a press it
// took, or the first press of a key it saw released; that event and
// everything after it wait for the next frame. So a key pressed and released
// between two frames reads as held for one frame and a key pressed again
// reads as up for one frame in between (a script that reads held keys once
// a frame sees every press), and a key typed while another is held sees
// that key held, however slow the frames are. A key held long enough repeats
// with presses alone (DeviceManager asks the window system for that); where
// the window system sends a release before each repeated press, a release
// and a press of the same key delivered by one poll are taken together as a
// repeat and the key stays held. Mouse events that arrive after a waiting
// key event wait with it (DeviceManager).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

const int nbKeyCodes = 268;
const int keyCodeF1 = 256;
const int keyCodeRight = 28;
const int keyCodeLeft = 29;
const int keyCodeUp = 30;
const int keyCodeDown = 31;
const int keyCodePageUp = 33;
const int keyCodePageDown = 34;
const int keyCodeEscape = 27;

class KeyboardManager {
 public:
  KeyboardManager();

  // Registers the four freeglut keyboard callbacks (character down, up,
  // special down, up) for the given instance; a missing instance is fatal.
  static void registerCallbacks(KeyboardManager *instance);

  // One key event taken at once: a press is appended to typedKeys and held,
  // a release lets go. The frame takes queued events this way; tests call
  // them directly.
  void onCharacterDown(unsigned char c);
  void onCharacterUp(unsigned char c);
  void onSpecialDown(int glutKey);
  void onSpecialUp(int glutKey);

  // What the freeglut callbacks do: the event waits for the next frame.
  // Special keys the program ignores are not queued.
  void queueCharacter(unsigned char c, bool isDown);
  void queueSpecial(int glutKey, bool isDown);
  // Marks the end of an event poll: what is queued next came with a later
  // poll (DeviceManager calls it after every poll).
  void endPoll();
  // The frame's share of the waiting events, taken in arrival order (see
  // the top of this file); called by the frame after its event poll.
  void takeQueuedKeys();
  // Events waiting, and how many were ever queued and taken: the mouse
  // events stay behind the key events that arrived before them.
  size_t nbQueuedKeys() const { return queuedKeys.size(); }
  uint64_t nbKeysQueuedInAll() const { return nbTakenInAll + queuedKeys.size(); }
  uint64_t nbKeysTakenInAll() const { return nbTakenInAll; }

  // Code of a freeglut special key, or -1 for keys the program ignores.
  static int mapSpecialKey(int glutKey);

  // Hides the held keys (isKeyDown all 0) or shows those held right now.
  void setHeldKeysHidden(bool isHidden);

  uint8_t isKeyDown[nbKeyCodes];
  std::vector<int32_t> typedKeys;

  // Past this many waiting events a frame takes them all: a flood of keys
  // is not left to lag ever further behind.
  static const size_t maxQueuedKeys = 32;
  // Set when the window system repeats held keys with presses alone: then
  // every release is a real one, never part of a repeat.
  bool areRepeatsPressesOnly = false;

 private:
  struct QueuedKey {
    int32_t code;
    bool isDown;
    uint32_t poll;  // the poll that delivered it
  };

  void applyKey(int code, bool isDown);
  void setHeld(int code, uint8_t isDown);
  // A release at `index` that the same key's press follows at once, from
  // the same poll, where repeats come with releases: an auto-repeat, which
  // leaves the key held.
  bool isRepeatAt(size_t index) const;

  std::vector<QueuedKey> queuedKeys;
  uint64_t nbTakenInAll = 0;
  uint32_t nbPolls = 0;

  // The keys held right now, whether hidden or not.
  uint8_t isKeyHeld[nbKeyCodes];
  bool isHeldKeysHidden = false;
};

extern KeyboardManager *keyboardManager;
