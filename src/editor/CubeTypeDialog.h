// The cube type dialog: six face texture names typed into its text field,
// three yes/no texture options and the collision flag, then a new cube type
// (or the current one changed). It holds its step and its answers, which
// stay from one dialog to the next; the editor hands it the indexed world
// and its current cube type when a key ends the dialog.
#pragma once

#include <string>

#include "Colour.h"
#include "EditText.h"

class Font;
class IndexedWorld;

class CubeTypeDialog {
 public:
  // The text field draws with font (null in tools and tests without text).
  explicit CubeTypeDialog(Font *font);

  // Opens at the first step with an empty text field; only while closed, and
  // for modify only when a cube type exists. True when it opened.
  bool open(bool isModify, int nbCubeTypes);
  bool isOpen() const { return dialogStep > 0; }
  // A key as received (before any lower-casing) while the dialog is open.
  // The key that ends step 10 adds the new type to indexedWorld and makes it
  // currentCubeType, or changes the type currentCubeType names.
  void onKey(char key, IndexedWorld &indexedWorld, int &currentCubeType);
  // The answered steps, the current question and its prompt, top-left.
  void draw(Font *font, const Colour &textColor);

  // A face texture name must be a plain file name of "cube_textures/" and
  // "cube_shadowed_textures/": no folder separators, drive colon or "..",
  // and an ending the image loader reads.
  static bool isTextureNameAccepted(const std::string &name);
  // "" when all six names can make a cube type; otherwise the console line
  // that tells the first refused or missing one.
  static std::string checkTextureNames(const std::string names[6], bool isModify);

  static const char *const stepLabels[10];

  // 0 closed, 1 to 6 the face texture names, 7 to 9 the options, 10 the
  // collision flag.
  int dialogStep = 0;
  // The dialog changes the current type instead of adding one.
  bool isDialogModify = false;
  // The answers: top, bottom, front, back, left, right texture names;
  // stretchTexture, divideTextureCoordinates, randomTextureCoordinates; and
  // collidable.
  std::string dialogTextures[6];
  bool dialogOptions[3] = {false, false, false};
  bool dialogCollidable = false;
  EditText textField;

 private:
  // After step 10: the new type added and made current, or the current one
  // changed; nothing changes when a name fails its check.
  void finish(IndexedWorld &indexedWorld, int &currentCubeType);
};
