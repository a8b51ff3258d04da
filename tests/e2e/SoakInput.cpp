// Each action is one xdotool command line: a pointer move onto the window
// first (keys go to the window under the pointer), then presses, holds
// (xdotool's own sleep) and releases. Window pixels count from the top left.
#include "SoakInput.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GameProcess.h"

namespace {

// Keys alone: the game's and the editor's, text keys for the dialog, some
// the game has no use for. "q" quits while the main menu shows: rare.
const std::vector<std::string> plainKeys = {
    "a",     "a",      "a",         "e",      "d",    "s",    "f",     "c",  "o",    "p",
    "1",     "2",      "3",         "k",      "l",    "b",    "h",     "i",  "x",    "g",
    "r",     "t",      "y",         "n",      "m",    "w",    "z",     "space", "space",
    "Return", "BackSpace", "Delete", "Up",    "Down", "Left", "Right", "Prior", "Next",
    "Home",  "End",    "Tab",       "F1",     "F5",   "F12",  "A",     "period", "slash"};
// Held keys and what is pressed while they are held.
const std::map<std::string, std::vector<std::string>> chordKeys = {
    {"F2", {"Up", "Down", "Left", "Right", "Prior", "Next", "d", "Delete", "g", "h", "s"}},
    {"F3", {"Prior", "Next", "r", "q", "m", "q", "m"}},
    {"1", {"g"}},
    {"2", {"g"}},
    {"3", {"g"}},
    {"4", {"g"}},
    {"t", {"Prior", "Next"}},
};
const std::vector<std::string> chordModifiers = {"F2", "F2", "F3", "F3", "F3", "1",
                                                 "2",  "3",  "4",  "t"};
// Names for the cube type dialog: textures that exist and ones that do not.
const std::vector<std::string> textureNames = {"grass.png", "dirt.png",  "stone.png",
                                               "brick.png", "wood.png", "missing.png",
                                               "",          "../world.dat"};

}  // namespace

SoakInput::SoakInput(GameProcess &process, unsigned seed) : game(process), random(seed) {}

int SoakInput::number(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

const std::string &SoakInput::pick(const std::vector<std::string> &choices) {
  return choices[static_cast<size_t>(number(0, static_cast<int>(choices.size()) - 1))];
}

std::string SoakInput::sleepArgument(int ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000);
  return text;
}

void SoakInput::xdotool(const std::vector<std::string> &arguments) {
  std::vector<std::string> command = {"timeout", "30", "xdotool", "mousemove", "--window",
                                      std::to_string(window)};
  // Every action starts with the pointer on the window: at its centre, or,
  // when the arguments begin with "@" and "x y", there.
  if (arguments.size() >= 2 && arguments[0] == "@") {
    command.push_back(arguments[1]);
    command.insert(command.end(), arguments.begin() + 2, arguments.end());
  } else {
    command.push_back("400");
    command.push_back("300");
    command.insert(command.end(), arguments.begin(), arguments.end());
  }
  // "x y" becomes two arguments.
  std::vector<std::string> argv;
  for (const std::string &part : command) {
    size_t space = part.find(' ');
    if (space == std::string::npos) {
      argv.push_back(part);
    } else {
      argv.push_back(part.substr(0, space));
      argv.push_back(part.substr(space + 1));
    }
  }
  std::string display = "DISPLAY=" + game.displayName();
  pid_t child = fork();
  if (child == 0) {
    putenv(&display[0]);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    dup2(devNull, 2);
    std::vector<char *> pointers;
    for (std::string &part : argv)
      pointers.push_back(&part[0]);
    pointers.push_back(nullptr);
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
  int status = 0;
  if (child > 0)
    waitpid(child, &status, 0);
}

void SoakInput::hold(const std::string &keyName, int ms) {
  xdotool({"keydown", keyName, "sleep", sleepArgument(ms), "keyup", keyName});
  nbEvents += 2;
}

std::string SoakInput::heldKey() {
  // "q" one time in two hundred.
  std::string key = number(0, 199) == 0 ? "q" : pick(plainKeys);
  hold(key, number(20, 250));
  return "key " + key;
}

std::string SoakInput::chord() {
  const std::string &modifier = pick(chordModifiers);
  std::vector<std::string> arguments = {"keydown", modifier, "sleep", sleepArgument(number(20, 80))};
  std::string text = "chord " + modifier;
  int nbPresses = number(1, 3);
  for (int i = 0; i < nbPresses; ++i) {
    // Mostly the keys the chord is for, now and then any key.
    const std::string &key = number(0, 9) == 0 ? pick(plainKeys) : pick(chordKeys.at(modifier));
    if (key == modifier)
      continue;
    arguments.insert(arguments.end(), {"keydown", key, "sleep", sleepArgument(number(20, 200)),
                                       "keyup", key, "sleep", sleepArgument(number(10, 60))});
    text += "+" + key;
    nbEvents += 2;
  }
  arguments.insert(arguments.end(), {"keyup", modifier});
  nbEvents += 2;
  xdotool(arguments);
  return text;
}

// F3 + "q" (a new type) or "m" (the current one), then answers for the ten
// steps: six names, each ended by Return, and four "y" or "n"; sometimes
// Escape half-way.
std::string SoakInput::dialogText() {
  std::string opener = number(0, 2) == 0 ? "m" : "q";
  std::vector<std::string> arguments = {"keydown", "F3", "sleep", "0.05", "keydown", opener,
                                        "sleep",   "0.1", "keyup", opener, "keyup",   "F3"};
  nbEvents += 4;
  int nbSteps = number(0, 3) == 0 ? number(0, 9) : 10;
  for (int step = 0; step < nbSteps; ++step) {
    if (step < 6) {
      std::string name = pick(textureNames);
      if (number(0, 9) == 0)
        for (int i = number(1, 120); i > 0; --i)
          name.push_back(static_cast<char>(number(33, 126)));
      // xdotool's "type" takes every argument after it as text: the
      // typing is a command line of its own.
      if (!name.empty()) {
        xdotool(arguments);
        // A leading "-" would read as an option.
        if (name[0] == '-')
          name[0] = '_';
        arguments = {"type", "--delay", "15", name};
        xdotool(arguments);
        arguments.clear();
        nbEvents += 2 * static_cast<int>(name.size());
      }
      if (number(0, 5) == 0) {
        arguments.insert(arguments.end(), {"key", "BackSpace", "key", "Left"});
        nbEvents += 4;
      }
      arguments.insert(arguments.end(), {"key", "Return", "sleep", "0.05"});
    } else {
      arguments.insert(arguments.end(), {"key", number(0, 1) == 0 ? "y" : "n", "sleep", "0.05"});
    }
    nbEvents += 2;
  }
  if (nbSteps < 10 && number(0, 1) == 0) {
    arguments.insert(arguments.end(), {"key", "Escape"});
    nbEvents += 2;
  }
  xdotool(arguments);
  return "dialog " + opener + " with " + std::to_string(nbSteps) + " answers";
}

// Escape, clicks on the main and options menus (never Quit), then back to
// the game; the screen decides whether a menu is still shown at the end.
std::string SoakInput::menuVisit() {
  xdotool({"key", "Escape", "sleep", "0.3"});
  nbEvents += 2;
  std::string text = "menu";
  // Options, Back, the display rows, the settings' Off and On, Nearer and
  // Further: the options menu's buttons; Resume ends the visit.
  const std::vector<std::string> places = {
      "100 282", "100 282", "235 30",  "100 125", "200 125", "100 175", "200 175",
      "300 175", "300 275", "400 275", "300 325", "400 325", "300 375", "400 375",
      "300 425", "400 425", "300 475", "400 475", "600 400"};
  int nbClicks = number(1, 6);
  for (int i = 0; i < nbClicks; ++i) {
    const std::string &place = pick(places);
    xdotool({"@", place, "click", "1", "sleep", "0.3"});
    nbEvents += 3;
    text += " click " + place;
  }
  if (number(0, 1) == 0) {
    xdotool({"@", "100 182", "click", "1", "sleep", "0.3"});
    text += " resume";
  } else {
    xdotool({"key", "Escape", "sleep", "0.3"});
    text += " escape";
  }
  nbEvents += 3;
  // Whatever is shown now (the visit's Escape may have gone to the dialog,
  // the options menu may have taken the last key): Back leaves the options
  // menu, Resume the main menu; in the game both are plain clicks. No
  // screenshot here: the game may end at any moment (a "q" sent before the
  // visit and handled late), and a screenshot of a window that is gone
  // waits.
  xdotool({"@", "235 30", "click", "1", "sleep", "0.3", "mousemove", "--window",
           std::to_string(window), "100", "182", "click", "1", "sleep", "0.3"});
  nbEvents += 6;
  return text;
}

std::string SoakInput::click() {
  WindowGeometry size = game.geometry(window);
  int width = size.width > 0 ? size.width : 800, height = size.height > 0 ? size.height : 600;
  int x, y, kind = number(0, 9);
  if (kind < 3) {
    // The editor's "Menu" button at the top right.
    x = width - number(1, 100);
    y = number(0, 29);
  } else if (kind < 7) {
    // Where the editor's menus open: (100, 50) and steps of (50, 50).
    x = number(100, 500);
    y = number(50, 550);
  } else {
    x = number(0, width - 1);
    y = number(0, height - 1);
  }
  int button = number(0, 9) < 7 ? 1 : (number(0, 1) == 0 ? 3 : 2);
  xdotool({"@", std::to_string(x) + " " + std::to_string(y), "click", std::to_string(button),
           "sleep", sleepArgument(number(30, 150))});
  nbEvents += 3;
  return "click " + std::to_string(button) + " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string SoakInput::drag() {
  int button = number(0, 3) == 0 ? 3 : 1;
  // A menu's title bar now and then, else anywhere.
  int x = number(0, 3) == 0 ? number(110, 300) : number(0, 799);
  int y = number(0, 3) == 0 ? number(52, 78) : number(0, 599);
  std::vector<std::string> arguments = {
      "@", std::to_string(x) + " " + std::to_string(y), "mousedown", std::to_string(button)};
  nbEvents += 2;
  for (int i = number(2, 8); i > 0; --i) {
    x = std::max(0, std::min(799, x + number(-120, 120)));
    y = std::max(0, std::min(599, y + number(-90, 90)));
    arguments.insert(arguments.end(),
                     {"sleep", sleepArgument(number(10, 80)), "mousemove", "--window",
                      std::to_string(window), std::to_string(x), std::to_string(y)});
    ++nbEvents;
  }
  arguments.insert(arguments.end(), {"mouseup", std::to_string(button)});
  ++nbEvents;
  xdotool(arguments);
  return "drag " + std::to_string(button) + " to " + std::to_string(x) + "," + std::to_string(y);
}

std::string SoakInput::wheel() {
  int steps = number(1, 6);
  std::string button = number(0, 1) == 0 ? "4" : "5";
  xdotool({"@", std::to_string(number(0, 799)) + " " + std::to_string(number(0, 599)), "click",
           "--repeat", std::to_string(steps), "--delay", "20", button});
  nbEvents += 1 + 2 * steps;
  return "wheel " + button + " x" + std::to_string(steps);
}

std::string SoakInput::pointerMoves() {
  std::vector<std::string> arguments = {"@", "400 300"};
  for (int i = number(1, 6); i > 0; --i) {
    arguments.insert(arguments.end(),
                     {"mousemove", "--window", std::to_string(window),
                      std::to_string(number(0, 799)), std::to_string(number(0, 599)), "sleep",
                      sleepArgument(number(10, 60))});
    ++nbEvents;
  }
  xdotool(arguments);
  return "pointer moves";
}

std::string SoakInput::sendOne() {
  if (!game.isRunning())
    return "nothing: the game has ended";
  // Now and then the window gets the keyboard again.
  if (nbActions++ % 50 == 0)
    xdotool({"windowfocus", std::to_string(window)});
  int kind = number(0, 199);
  std::string text;
  std::string name;
  if (kind < 80) {
    text = heldKey();
    name = "keys";
  } else if (kind < 120) {
    text = chord();
    name = "chords";
  } else if (kind < 126) {
    text = dialogText();
    name = "cube type dialogs";
  } else if (kind < 130) {
    text = menuVisit();
    name = "menu visits";
  } else if (kind < 160) {
    text = click();
    name = "clicks";
  } else if (kind < 175) {
    text = drag();
    name = "drags";
  } else if (kind < 187) {
    text = wheel();
    name = "wheel turns";
  } else {
    text = pointerMoves();
    name = "pointer moves";
  }
  ++countsByKind[name];
  return text;
}
