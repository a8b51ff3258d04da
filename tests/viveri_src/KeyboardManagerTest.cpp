// Key codes: characters as delivered, special keys through the mapping table,
// typed-key order and held state; the window's events taken frame by frame.
#include "KeyboardManager.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

TEST(KeyboardManagerTest, SpecialKeyTable) {
  const struct {
    int glutKey;
    int code;
  } cases[] = {
      {GLUT_KEY_F1, 256},     {GLUT_KEY_F2, 257},       {GLUT_KEY_F3, 258},  {GLUT_KEY_F4, 259},
      {GLUT_KEY_F5, 260},     {GLUT_KEY_F6, 261},       {GLUT_KEY_F7, 262},  {GLUT_KEY_F8, 263},
      {GLUT_KEY_F9, 264},     {GLUT_KEY_F10, 265},      {GLUT_KEY_F11, 266}, {GLUT_KEY_F12, 267},
      {GLUT_KEY_RIGHT, 28},   {GLUT_KEY_LEFT, 29},      {GLUT_KEY_UP, 30},   {GLUT_KEY_DOWN, 31},
      {GLUT_KEY_PAGE_UP, 33}, {GLUT_KEY_PAGE_DOWN, 34}, {GLUT_KEY_HOME, -1}, {GLUT_KEY_END, -1},
      {GLUT_KEY_INSERT, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.glutKey);
    KeyboardManager keys;
    keys.onSpecialDown(c.glutKey);
    if (c.code < 0) {
      EXPECT_TRUE(keys.typedKeys.empty());
      for (int i = 0; i < nbKeyCodes; ++i)
        EXPECT_EQ(keys.isKeyDown[i], 0);
      continue;
    }
    ASSERT_EQ(keys.typedKeys.size(), 1u);
    EXPECT_EQ(keys.typedKeys[0], c.code);
    EXPECT_EQ(keys.isKeyDown[c.code], 1);
    keys.onSpecialUp(c.glutKey);
    EXPECT_EQ(keys.isKeyDown[c.code], 0);
    EXPECT_EQ(keys.typedKeys.size(), 1u);
  }
}

TEST(KeyboardManagerTest, CharactersKeepCaseAndOrder) {
  KeyboardManager keys;
  keys.onCharacterDown('A');
  EXPECT_EQ(keys.isKeyDown[65], 1);
  EXPECT_EQ(keys.isKeyDown[97], 0);
  keys.onCharacterDown('x');
  keys.onCharacterDown('x');
  keys.onCharacterUp('x');
  keys.onCharacterDown(255);
  EXPECT_EQ(keys.typedKeys, (std::vector<int32_t>{65, 'x', 'x', 255}));
  EXPECT_EQ(keys.isKeyDown['x'], 0);
  EXPECT_EQ(keys.isKeyDown[255], 1);
  EXPECT_EQ(keys.isKeyDown[65], 1);
}

TEST(KeyboardManagerTest, PageUpLooksLikeExclamationMark) {
  KeyboardManager keys;
  keys.onSpecialDown(GLUT_KEY_PAGE_UP);
  keys.onCharacterDown('!');
  EXPECT_EQ(keys.typedKeys, (std::vector<int32_t>{33, 33}));
}

// While a menu is shown the held keys read as up; keys pressed or released
// meanwhile count once the keys are shown again, typed keys are kept.
TEST(KeyboardManagerTest, HiddenHeldKeysReadUpAndComeBackAsHeldNow) {
  KeyboardManager keys;
  keys.onCharacterDown('e');
  keys.onSpecialDown(GLUT_KEY_UP);
  keys.onCharacterDown('k');
  keys.setHeldKeysHidden(true);
  for (int i = 0; i < nbKeyCodes; ++i)
    ASSERT_EQ(keys.isKeyDown[i], 0) << i;
  keys.onCharacterDown('2');
  keys.onCharacterUp('k');
  EXPECT_EQ(keys.isKeyDown['2'], 0);
  EXPECT_EQ(keys.typedKeys, (std::vector<int32_t>{'e', keyCodeUp, 'k', '2'}));
  keys.setHeldKeysHidden(false);
  EXPECT_EQ(keys.isKeyDown['e'], 1);
  EXPECT_EQ(keys.isKeyDown[keyCodeUp], 1);
  EXPECT_EQ(keys.isKeyDown['2'], 1);
  EXPECT_EQ(keys.isKeyDown['k'], 0);
  keys.onCharacterUp('e');
  EXPECT_EQ(keys.isKeyDown['e'], 0);
}

// Key events from the window wait until a frame takes them; each frame takes
// them up to the first release after a press it took or the first press of a
// key it saw released. A poll's events are
// written as a string: a lower-case letter is that key's press, the same
// letter in upper case its release ('T' lets go of 't'); '>' and ')' are
// Right's press and release. After each poll, and in the frames written
// after it with no poll, the frame's typed keys and the keys held.
struct Frame {
  const char *poll;
  const char *typed;
  const char *held;
};

struct QueueCase {
  const char *what;
  std::vector<Frame> frames;
  // The window system repeats held keys with presses alone.
  bool areRepeatsPressesOnly = false;
};

const QueueCase queueCases[] = {
    {"a key pressed and released between two frames is held for one frame",
     {{"kK", "k", "k"}, {"", "", ""}}},
    {"a key typed while another is held sees it held, the release comes next",
     {{"t", "t", "t"}, {">)T", ">", "t>"}, {"", "", ""}}},
    {"a press and the held key's release in one poll",
     {{"h", "h", "h"}, {"gHG", "g", "hg"}, {"", "", ""}}},
    {"a release before the typed key counts for it",
     {{"t", "t", "t"}, {"TgG", "g", "g"}, {"", "", ""}}},
    {"quick typing: one key a frame, none lost, in order",
     {{"aAbBcC", "a", "a"}, {"", "b", "b"}, {"", "c", "c"}, {"", "", ""}}},
    {"auto-repeat of a held key: every press in one frame, still held",
     {{"e", "e", "e"}, {"EeEeEe", "eee", "e"}, {"E", "", ""}}},
    {"the same key typed twice in one poll reads as an auto-repeat",
     {{"xXxX", "xx", "x"}, {"", "", ""}}},
    {"a key pressed again in a later poll is up for one frame in between",
     {{"k", "k", "k"}, {"KkK", "k", "k"}, {"k", "", ""}, {"K", "k", "k"}, {"", "", ""}}},
    {"a release left waiting and the next press read as two presses",
     {{"kK", "k", "k"}, {"k", "", ""}, {"K", "k", "k"}, {"", "", ""}}},
    {"new events wait behind those still waiting",
     {{"aAbB", "a", "a"}, {"cC", "b", "b"}, {"", "c", "c"}, {"", "", ""}}},
    {"repeats by presses alone: every press typed, the key held throughout",
     {{"e", "e", "e"}, {"eee", "eee", "e"}, {"E", "", ""}},
     true},
    {"repeats by presses alone: a release and the next press in one poll are two presses",
     {{"k", "k", "k"}, {"Kk", "", ""}, {"K", "k", "k"}, {"", "", ""}},
     true},
};

void queueEvents(KeyboardManager &keys, const std::string &events) {
  for (char e : events) {
    if (e == '>' || e == ')')
      keys.queueSpecial(GLUT_KEY_RIGHT, e == '>');
    else
      keys.queueCharacter(static_cast<unsigned char>(std::tolower(e)), std::islower(e) != 0);
  }
}

std::string keyNames(const std::vector<int32_t> &codes) {
  std::string names;
  for (int32_t code : codes)
    names += code == keyCodeRight ? '>' : static_cast<char>(code);
  return names;
}

std::string heldNames(const KeyboardManager &keys, const std::string &order) {
  std::string names;
  for (char name : order) {
    int code = name == '>' ? keyCodeRight : name;
    if (keys.isKeyDown[code] != 0 && names.find(name) == std::string::npos)
      names += name;
  }
  return names;
}

TEST(KeyboardManagerTest, FramesTakeQueuedKeysInOrderAndNoPressIsLost) {
  for (const QueueCase &c : queueCases) {
    SCOPED_TRACE(c.what);
    KeyboardManager keys;
    keys.areRepeatsPressesOnly = c.areRepeatsPressesOnly;
    std::string allKeys;
    for (const Frame &frame : c.frames) {
      for (const char *e = frame.poll; *e != 0; ++e)
        if (std::islower(*e) || *e == '>')
          allKeys += *e;
      SCOPED_TRACE(std::string("poll \"") + frame.poll + "\"");
      keys.typedKeys.clear();
      queueEvents(keys, frame.poll);
      keys.endPoll();
      keys.takeQueuedKeys();
      EXPECT_EQ(keyNames(keys.typedKeys), frame.typed);
      EXPECT_EQ(heldNames(keys, allKeys), frame.held);
    }
    EXPECT_EQ(keys.nbQueuedKeys(), 0u);
  }
}

TEST(KeyboardManagerTest, IgnoredSpecialKeysAreNotQueuedAndAFloodIsTakenAtOnce) {
  KeyboardManager keys;
  keys.queueSpecial(GLUT_KEY_HOME, true);
  keys.queueSpecial(GLUT_KEY_HOME, false);
  EXPECT_EQ(keys.nbQueuedKeys(), 0u);
  // More presses and releases of distinct keys than the queue holds back.
  std::string flood;
  for (size_t i = 0; i <= KeyboardManager::maxQueuedKeys / 2; ++i)
    flood += i % 2 == 0 ? "aA" : "bB";
  queueEvents(keys, flood);
  keys.takeQueuedKeys();
  EXPECT_EQ(keys.typedKeys.size(), KeyboardManager::maxQueuedKeys / 2 + 1);
  EXPECT_EQ(keys.nbQueuedKeys(), 0u);
  EXPECT_EQ(keys.isKeyDown['a'], 0);
  EXPECT_EQ(keys.isKeyDown['b'], 0);
}

TEST(KeyboardManagerDeathTest, RegisteringWithoutInstanceIsFatal) {
  EXPECT_EXIT(KeyboardManager::registerCallbacks(nullptr), testing::ExitedWithCode(1),
              "Condition: this != NULL\n");
}

}  // namespace
