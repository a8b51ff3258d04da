// What creator mode draws over the frame, in the 2D scene with the game's
// font: the panel of a failed script over the last frame it drew (kept,
// darkened), the console overlay with the console's last lines, and a short
// notice ("Script reloaded"). The fixed-function state is restored after.
#pragma once

#include <string>
#include <vector>

class Font;
struct ScriptFailure;

class CreatorPanel {
 public:
  // Keeps the frame on screen (the last complete one) to show it under the
  // panel while the script stays stopped.
  void freezeFrame();
  void forgetFrame();

  // The failure panel: that the game's script failed, what and where, the
  // library function and the call stack, how to go on, and the program's
  // version.
  void drawFailure(Font &font, const ScriptFailure &failure);
  // The last lines that fit, newest at the bottom.
  void drawConsole(Font &font, const std::vector<std::string> &lines);
  void drawNotice(Font &font, const std::string &text);

  // The panel's lines before wrapping, for the tests and the console.
  static std::vector<std::string> failureLines(const ScriptFailure &failure);
  // The text cut into lines no wider than width at the font's size.
  static std::vector<std::string> wrapped(Font &font, const std::string &text, int width);

  // Keys of creator mode, named on the panel and in the help.
  static const char *const reloadKeyName;
  static const char *const consoleKeyName;

 private:
  void drawFrozenFrame();

  std::vector<unsigned char> frozenPixels;
  int frozenWidth = 0;
  int frozenHeight = 0;
};
