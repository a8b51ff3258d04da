// A list of editor keys kept as text, one stroke a line, read by the tool
// that replays it on a world (replay_editor_keys) and by the documentation's
// pictures script, which types the same strokes into the real program:
//   F2+Delete        Delete typed while F2 is held
//   Up*6             Up typed six times
//   picture NAME [N] where the pictures script takes a picture (no key)
//   # ...            a comment, also after a stroke
// Key names are the X key names the pictures script hands to xdotool.
#pragma once

#include <string>
#include <vector>

struct EditorKeyStroke {
  int typedCode = 0;   // the 8-bit code the editor's key handler gets
  int heldCode = -1;   // a key held meanwhile (keyboard state index), -1 for none
  int nbTimes = 1;
};

class EditorKeyList {
 public:
  // False, with the line and what is wrong in error, when a line cannot be read.
  bool read(const std::string &path, std::string &error);

  std::vector<EditorKeyStroke> strokes;

 private:
  bool readLine(const std::string &line, std::string &error);
};
