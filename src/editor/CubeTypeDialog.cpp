// The cube type dialog's steps: 1 to 6 the face texture names (top, bottom,
// front, back, left, right) typed into the text field and ended with Enter,
// 7 to 9 the texture options and 10 the collision flag answered with "y" or
// "n"; Escape closes it at any step. The field keeps its text from one name
// to the next, so each name starts from the previous one.
#include "CubeTypeDialog.h"

#include <GL/gl.h>

#include <iostream>

#include "CubeType.h"
#include "Editor3D.h"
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

CubeTypeDialog::CubeTypeDialog(Editor3D *editor) : editor(editor) {}

bool CubeTypeDialog::open(bool isModify) {
  if (editor->dialogStep != 0)
    return false;
  if (isModify && editor->indexedWorld->getNbCubeType() < 1)
    return false;
  editor->isDialogModify = isModify;
  editor->textField.text.clear();
  editor->textField.cursorPos = 0;
  editor->dialogStep = 1;
  return true;
}

void CubeTypeDialog::onKey(char key) {
  int code = static_cast<unsigned char>(key);
  int &step = editor->dialogStep;
  if (code == keyEscape) {
    step = 0;
    return;
  }
  if (step < 1 || step > lastStep)
    ASSERT(false);
  if (step >= 1 && step <= lastNameStep) {
    if (code == keyEnter) {
      editor->dialogTextures[step - 1] = editor->textField.text;
      ++step;
    } else {
      editor->textField.handleKey(static_cast<unsigned char>(code));
    }
    return;
  }
  if (code >= 'A' && code <= 'Z')
    code = code - 'A' + 'a';
  if (code != 'y' && code != 'n')
    return;
  bool answer = code == 'y';
  if (step <= lastOptionStep)
    editor->dialogOptions[step - lastNameStep - 1] = answer;
  else
    editor->dialogCollidable = answer;
  ++step;
  if (step > lastStep)
    finish();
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

void CubeTypeDialog::finish() {
  editor->dialogStep = 0;
  IndexedWorld *indexedWorld = editor->indexedWorld;
  const bool *options = editor->dialogOptions;
  std::string failure = checkTextureNames(editor->dialogTextures, editor->isDialogModify);
  if (!failure.empty()) {
    std::cout << failure << std::endl;
    return;
  }
  if (editor->isDialogModify) {
    // A menu may have removed the type while the dialog was open.
    int current = editor->currentCubeType;
    if (current < 0 || current >= indexedWorld->getNbCubeType()) {
      std::cout << "Could not modify cube aggregate type, no current cube type" << std::endl;
      return;
    }
    indexedWorld->getCubeType(current)->modify(editor->dialogTextures, options[0], options[1],
                                               options[2], editor->dialogCollidable);
  } else {
    indexedWorld->addCubeType(editor->dialogTextures, options[0], options[1], options[2],
                              editor->dialogCollidable);
    editor->currentCubeType = indexedWorld->getNbCubeType() - 1;
  }
  // Every region rebuilds its geometry with the new textures.
  worldIndexator->dropAllGeometry();
}

void CubeTypeDialog::draw(Font *font) {
  int step = editor->dialogStep;
  // A world made without a font (build tools, tests) draws no text.
  if (font == NULL)
    return;
  const Colour &colour = editor->textColor;
  glColor4ub(colour.r, colour.g, colour.b, colour.a);
  const Float2 scale(1.f, 1.f);
  const int lineHeight = font->image->getHeight();
  int y = lineHeight;
  for (int s = 1; s < step; ++s, y += lineHeight) {
    Int2 pen = font->printText(scale, stepLabels[s - 1], 10, y);
    std::string answer;
    if (s <= lastNameStep)
      answer = editor->dialogTextures[s - 1];
    else if (s <= lastOptionStep)
      answer = yesNo(editor->dialogOptions[s - lastNameStep - 1]);
    else
      answer = yesNo(editor->dialogCollidable);
    font->printText(scale, answer.c_str(), pen.x(), y);
  }
  if (step < 1 || step > lastStep)
    ASSERT(false);
  Int2 pen = font->printText(scale, stepLabels[step - 1], 10, y);
  int promptY = scene2D->windowSize.height() - 30;
  if (step <= lastNameStep) {
    editor->textField.position = pen;
    editor->textField.draw(1.0f);
    font->printText(scale, "Enter texture filename and then press enter.", 10, promptY);
  } else if (step <= lastOptionStep) {
    font->printText(scale, "Do you want texture repeat? Press 'y' for yes or 'n' for no.", 10,
                    promptY);
  } else {
    font->printText(scale, "Is collidable? Press 'y' for yes or 'n' for no.", 10, promptY);
  }
}
