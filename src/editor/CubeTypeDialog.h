// The cube type dialog: six face texture names typed into the editor's text
// field, three yes/no texture options and the collision flag, then a new cube
// type (or the current one changed). The answers live in the editor's dialog
// fields; this class runs the ten steps, checks the names and draws them.
#pragma once

#include <string>

class Editor3D;
class Font;

class CubeTypeDialog {
 public:
  explicit CubeTypeDialog(Editor3D *editor);

  // Opens at the first step with an empty text field; only while closed, and
  // for modify only when a cube type exists. True when it opened.
  bool open(bool isModify);
  // A key as received (before any lower-casing) while the dialog is open.
  void onKey(char key);
  // The answered steps, the current question and its prompt, top-left.
  void draw(Font *font);

  // A face texture name must be a plain file name of "cube_textures/" and
  // "cube_shadowed_textures/": no folder separators, drive colon or "..",
  // and an ending the image loader reads.
  static bool isTextureNameAccepted(const std::string &name);
  // "" when all six names can make a cube type; otherwise the console line
  // that tells the first refused or missing one.
  static std::string checkTextureNames(const std::string names[6], bool isModify);

  static const char *const stepLabels[10];

 private:
  // After step 10: the new type added and made current, or the current one
  // changed; nothing changes when a name fails its check.
  void finish();

  Editor3D *editor;
};
