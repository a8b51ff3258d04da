// What creator mode draws over the frame, in the 2D scene with the game's
// font: the panel of a failed script over the last frame it drew (kept as a
// texture), the console overlay with the console's last lines, and a short
// notice ("Script reloaded"). The fixed-function state is restored after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Font;
struct ScriptFailure;

class CreatorPanel {
 public:
  // Keeps a copy of the frame the script has just drawn, to show it under
  // the panel when the script stops: at most every keptFrameMilliseconds,
  // so that the copy costs creator mode next to nothing. The copy is a
  // texture of the GL context, freed with it.
  void keepFrame();
  static const int keptFrameMilliseconds = 200;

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
  void drawKeptFrame();

  unsigned int keptTexture = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  int keptWidth = 0;
  int keptHeight = 0;
  int64_t keptAtMs = 0;
};
