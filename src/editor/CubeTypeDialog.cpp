// The cube type dialog's steps: 1 to 6 the face texture names (top, bottom,
// front, back, left, right) typed into the text field and ended with Enter,
// 7 to 9 the texture options answered with "y" or "n" (either case) and 10
// the collision flag answered with "y" or "n" exactly; Escape closes it at
// any step. The field keeps its text from one name to the next, so each
// name starts from the previous one.
#include "CubeTypeDialog.h"

#include <cstdio>

#include <GL/gl.h>

#include "CubeType.h"
#include "FatalReport.h"
#include "Font.h"
#include "Image.h"
#include "ImageLoader.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "WorldIndexator.h"

namespace {

const int keyEscape = 27;
const int keyEnter = 13;
const int lastNameStep = 6;
const int lastOptionStep = 9;
const int lastStep = 10;

const char *yesNo(bool answer) {
  return answer ? "yes" : "no";
}

}  // namespace

const char *const CubeTypeDialog::stepLabels[10] = {
    "Top texture: ",
    "Bottom texture: ",
    "Front texture: ",
    "Back texture: ",
    "Left texture: ",
    "Right texture: ",
    "Stretch texture to cube aggregate: ",
    "Divide texture coordinates by 10: ",
    "Set random textures coordinates: ",
    "Is collidable: ",
};

CubeTypeDialog::CubeTypeDialog(Font *font) : textField(Int2(0, 0), font) {}

bool CubeTypeDialog::open(bool isModify, int nbCubeTypes) {
  if (dialogStep != 0)
    return false;
  if (isModify && nbCubeTypes < 1)
    return false;
  isDialogModify = isModify;
  textField.text.clear();
  textField.cursorPos = 0;
  dialogStep = 1;
  return true;
}

void CubeTypeDialog::onKey(char key, IndexedWorld &indexedWorld, int &currentCubeType) {
  int code = static_cast<unsigned char>(key);
  if (code == keyEscape) {
    dialogStep = 0;
    return;
  }
  if (dialogStep < 1 || dialogStep > lastStep)
    ASSERT(false);
  if (dialogStep <= lastNameStep) {
    if (code == keyEnter) {
      dialogTextures[dialogStep - 1] = textField.text;
      ++dialogStep;
    } else {
      textField.handleKey(static_cast<unsigned char>(code));
    }
    return;
  }
  // Steps 7 to 9 answer "y" or "n" in either case; step 10 only as typed.
  if (dialogStep <= lastOptionStep && code >= 'A' && code <= 'Z')
    code = code - 'A' + 'a';
  if (code != 'y' && code != 'n')
    return;
  bool answer = code == 'y';
  if (dialogStep <= lastOptionStep)
    dialogOptions[dialogStep - lastNameStep - 1] = answer;
  else
    dialogCollidable = answer;
  ++dialogStep;
  if (dialogStep > lastStep)
    finish(indexedWorld, currentCubeType);
}

bool CubeTypeDialog::isTextureNameAccepted(const std::string &name) {
  if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos)
    return false;
  return isImageFileNameAccepted(name);
}

std::string CubeTypeDialog::checkTextureNames(const std::string names[6], bool isModify) {
  std::string failure = isModify ? "Could not modify cube aggregate type"
                                 : "Could not create new cube aggregate type";
  for (int i = 0; i < 6; ++i) {
    const std::string &name = names[i];
    if (!isTextureNameAccepted(name))
      return failure + ", refused file name : " + name;
    if (!fileExists("cube_textures/" + name))
      return failure + ", missing file : " + name;
    // The shadowed face is loaded with the plain one; both must be there.
    if (!fileExists("cube_shadowed_textures/" + name))
      return failure + ", missing file : cube_shadowed_textures/" + name;
  }
  return "";
}

void CubeTypeDialog::finish(IndexedWorld &indexedWorld, int &currentCubeType) {
  dialogStep = 0;
  const bool *options = dialogOptions;
  std::string failure = checkTextureNames(dialogTextures, isDialogModify);
  if (!failure.empty()) {
    printf("%s\n", failure.c_str());
    fflush(stdout);
    return;
  }
  if (isDialogModify) {
    // A menu may have removed the type while the dialog was open.
    if (currentCubeType < 0 || currentCubeType >= indexedWorld.getNbCubeType()) {
      printf("Could not modify cube aggregate type, no current cube type\n");
      fflush(stdout);
      return;
    }
    indexedWorld.getCubeType(currentCubeType)
        ->modify(dialogTextures, options[0], options[1], options[2], dialogCollidable);
  } else {
    indexedWorld.addCubeType(dialogTextures, options[0], options[1], options[2], dialogCollidable);
    currentCubeType = indexedWorld.getNbCubeType() - 1;
  }
  // Every region rebuilds its geometry with the new textures.
  worldIndexator->dropAllGeometry();
}

void CubeTypeDialog::draw(Font *font, const Colour &textColor) {
  int step = dialogStep;
  // A world made without a font (build tools, tests) draws no text.
  if (font == NULL)
    return;
  glColor4ub(textColor.r, textColor.g, textColor.b, textColor.a);
  const Float2 scale(1.f, 1.f);
  const int lineHeight = font->image->getHeight();
  int y = lineHeight;
  for (int s = 1; s < step; ++s, y += lineHeight) {
    Int2 pen = font->printText(scale, stepLabels[s - 1], 10, y);
    std::string answer;
    if (s <= lastNameStep)
      answer = dialogTextures[s - 1];
    else if (s <= lastOptionStep)
      answer = yesNo(dialogOptions[s - lastNameStep - 1]);
    else
      answer = yesNo(dialogCollidable);
    font->printText(scale, answer.c_str(), pen.x(), y);
  }
  if (step < 1 || step > lastStep)
    ASSERT(false);
  Int2 pen = font->printText(scale, stepLabels[step - 1], 10, y);
  int promptY = scene2D->windowSize.height() - 30;
  if (step <= lastNameStep) {
    textField.position = pen;
    textField.draw(1.0f);
    font->printText(scale, "Enter texture filename and then press enter.", 10, promptY);
  } else if (step <= lastOptionStep) {
    font->printText(scale, "Do you want texture repeat? Press 'y' for yes or 'n' for no.", 10,
                    promptY);
  } else {
    font->printText(scale, "Is collidable? Press 'y' for yes or 'n' for no.", 10, promptY);
  }
}
