// Paints the editor's key list. The game draws the picture at its own size
// under the "Help" menu's title bar (at (150, 130) for a help menu opened from
// the first root menu), so the list fits in the 620 x 460 pixels top-left of a
// 1024 x 512 picture (powers of two, which the image loader keeps as they
// are); the rest is transparent.
#include "EditorHelpPicture.h"

#include <filesystem>

#include "Picture.h"
#include "PngWriter.h"
#include "TextRenderer.h"

namespace {

const int pictureWidth = 1024;
const int pictureHeight = 512;
const int panelWidth = 620;
const int panelHeight = 460;

const Rgba panelTop{22, 32, 56, 235};
const Rgba panelBottom{8, 12, 26, 235};
const Rgba ruleColour{90, 110, 150, 255};
const Rgba titleColour{255, 214, 120, 255};
const Rgba keyColour{255, 226, 160, 255};
const Rgba labelColour{235, 240, 250, 255};
const Rgba hintColour{150, 165, 190, 255};

struct KeyLine {
  const char *keys;
  const char *action;
};

const KeyLine keyLines[] = {
    {"Arrow keys", "move the cursor on the ground (after the view)"},
    {"Page Up / Page Down", "move the cursor up / down"},
    {"F2 + a move", "move by half a region (16 cubes)"},
    {"i", "cursor back to (0, 0, 0)"},
    {"Space, Space", "box of the current cube type between two corners"},
    {"Space, Ctrl+C / Ctrl+V", "copy the box's cubes and objects / paste at the cursor"},
    {"Space, f", "every cube of the box becomes of the current type"},
    {"x", "place a script object of the current type"},
    {"Delete / F2 + Delete", "delete at the cursor / clear the whole world"},
    {"d / F2 + d", "delete the nearest in the region / clear the region"},
    {"g / 1 to 4 + g", "generate a flat region / a hillside region"},
    {"F2 + g", "8 x 8 regions from world_heightmap.png"},
    {"h / F2 + h", "shadows of the cursor's region / of all regions"},
    {"s / l", "save the world to world.dat / load it"},
    {"t + Page Up / Down", "next / previous script object type"},
    {"F3 + Page Up / Down", "next / previous cube type"},
    {"r / F3 + r", "the type before the last / remove the last type"},
    {"F3 + q / F3 + m", "new cube type / change the current one"},
    {"In that dialog", "a name and Enter six times, then y or n; Escape cancels"},
    {"Ctrl+Z / Ctrl+Y", "undo / redo a change to the world (not to cube types)"},
    {"Left / middle click", "cursor in front of the face clicked / pick its type"},
    {"Wheel / left drag", "camera nearer or farther / turn the camera"},
    {"F12", "screenshot into the screenshots folder"},
    {"Menu (top right)", "these menus: drag a title bar, the cross closes"},
    {"a", "back to the game"},
};
// Rows of keys, from the baseline of the first.
const int firstBaseline = 62;
const int lineSpacing = 15;

}  // namespace

bool generateEditorHelp(TextRenderer &text, const std::string &gameDir) {
  const std::string path = gameDir + "/menus/editor_box.png";
  if (std::filesystem::exists(path))
    return true;
  Picture picture(pictureWidth, pictureHeight, Rgba{0, 0, 0, 0});
  picture.fillGradient(0, 0, panelWidth, panelHeight, panelTop, panelBottom);
  picture.outlineRect(0, 0, panelWidth, panelHeight, 2, ruleColour);
  if (!text.setPixelSize(20))
    return false;
  text.draw(picture, 16, 30, "Editor keys", titleColour);
  picture.fillRect(16, 40, panelWidth - 32, 1, ruleColour);
  if (!text.setPixelSize(13))
    return false;
  int baseline = firstBaseline;
  for (const KeyLine &line : keyLines) {
    text.draw(picture, 16, baseline, line.keys, keyColour);
    text.draw(picture, 180, baseline, line.action, labelColour);
    baseline += lineSpacing;
  }
  text.draw(picture, 16, panelHeight - 8, "Hold F2, F3, t or a digit while you press the key.",
            hintColour);
  return writePng(path, picture, keepAlpha);
}
