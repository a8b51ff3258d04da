// Random input for the soak: one call sends one random action to the game's
// window through xdotool (a held key, a chord with F2, F3, a digit or "t"
// held, typed text for the cube type dialog, a visit to the main and options
// menus, a click, a drag, wheel steps, pointer moves). The choices come from
// one seeded sequence, so a seed replays the same actions.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

class GameProcess;

class SoakInput {
 public:
  SoakInput(GameProcess &game, unsigned seed);

  // Sends one action; returns its description for the failure report.
  std::string sendOne();
  // Holds one key (an X keysym name) for ms milliseconds.
  void hold(const std::string &keyName, int ms);

  unsigned long window = 0;
  // X input events sent (a press, a release, a move, a wheel step each).
  int nbEvents = 0;
  std::map<std::string, int> countsByKind;

 private:
  // Runs xdotool with these arguments on the game's display; a failure (the
  // window gone at the end of the game) is no error here.
  void xdotool(const std::vector<std::string> &arguments);
  int number(int low, int high);
  const std::string &pick(const std::vector<std::string> &choices);
  std::string sleepArgument(int ms);

  std::string heldKey();
  std::string chord();
  std::string dialogText();
  std::string menuVisit();
  std::string click();
  std::string drag();
  std::string wheel();
  std::string pointerMoves();

  GameProcess &game;
  std::mt19937 random;
  int nbActions = 0;
};
