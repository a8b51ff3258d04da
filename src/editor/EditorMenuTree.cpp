// Every editor menu by title: its entries in order and the action of each.
// Menus opened from a menu appear 50 pixels right of and below it; the
// option menus open at (100, 50). The entries' key hints are the menus' own
// texts, kept as they are.
#include "EditorMenuTree.h"

#include <GL/gl.h>

#include <iostream>

#include "CubeType.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorMenu.h"
#include "FatalReport.h"
#include "Font.h"
#include "IndexedWorld.h"
#include "Scene2D.h"

namespace {

const char *const rootTitle = "Menu";
const char *const cubeTypesTitle = "Cube aggregate types";
const char *const selectCubeTypeTitle = "Select a cube type";
const char *const objectTypesTitle = "Script object types";
const char *const landscapesTitle = "Generate landscapes";
const char *const deleteTitle = "Delete cubes and objects";
const char *const shadowsTitle = "Shadows calculation";
const char *const saveLoadTitle = "Save and load";
const char *const missingHeightmapTitle = "Missing heightmap file!";
const char *const helpTitle = "Help";
const char *const helpPictureFileName = "menus/editor_box.png";

struct FixedMenu {
  const char *title;
  std::vector<const char *> entries;
};

const FixedMenu fixedMenus[] = {
    {rootTitle,
     {helpTitle, cubeTypesTitle, objectTypesTitle, landscapesTitle, deleteTitle, shadowsTitle,
      saveLoadTitle}},
    {cubeTypesTitle,
     {selectCubeTypeTitle, "Previous cube type [F3+PgUp]", "Next cube type [F3+PgDown]",
      "Remove last cube type [F3+r]", "Modify current cube type [F3+m]",
      "Add a new cube type [F3+q]"}},
    {objectTypesTitle,
     {"Previous script object type [t+PgUp]", "Next script object type [t+PgDown]"}},
    {landscapesTitle,
     {"Configure number of additional random cubes", "Configure heightmap accuracy",
      "Configure heightmap height factor", "Generate one region (32x32 cubes) [g]",
      "Generate one region hillside 1 [Shift+1+g]", "Generate one region hillside 2 [Shift+2+g]",
      "Generate one region hillside 3 [Shift+3+g]", "Generate one region hillside 4 [Shift+4+g]",
      "Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]",
      "Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)"}},
    {deleteTitle,
     {"Delete cube or object below cursor [del]", "Delete the nearest cube or object in region [d]",
      "Clear all cubes and objects in current region [F2+d]",
      "Clear all cubes and objects in 8x8x8 regions around cursor",
      "Clear all cubes and objects in 32x32x32 regions around cursor",
      "Clear all cubes and objects in all regions [F2+del]"}},
    {shadowsTitle,
     {"calculate shadows current region [h]", "calculate shadows all regions [F2+h]"}},
    {saveLoadTitle, {"Save world into world.dat [s]", "Load world from world.dat [l]"}},
    {missingHeightmapTitle, {"Ok"}},
    {helpTitle, {}},
};

// The landscape options: each value's entry, and the option it sets.
struct OptionMenu {
  const char *title;
  std::vector<const char *> entries;
  std::vector<int> values;
  int Editor3DWorldGeneration::*option;
};

const OptionMenu optionMenus[] = {
    {"Configure number of additional random cubes",
     {"None", "From 0 to 20", "From 0 to 50", "From 0 to 100", "From 0 to 250", "From 0 to 600",
      "From 0 to 1000"},
     {0, 20, 50, 100, 250, 600, 1000},
     &Editor3DWorldGeneration::nbRandomCubes},
    {"Configure heightmap accuracy",
     {"Subdivision 1 cube: very accurate", "Subdivision 2 cubes", "Subdivision 4 cubes",
      "Subdivision 8 cubes"},
     {1, 2, 4, 8},
     &Editor3DWorldGeneration::heightmapAccuracy},
    {"Configure heightmap height factor",
     {"x1 (small)", "x2 (medium)", "x4 (big)"},
     {1, 2, 4},
     &Editor3DWorldGeneration::heightFactor},
};

const FixedMenu *findFixedMenu(const std::string &title) {
  for (const FixedMenu &menu : fixedMenus)
    if (title == menu.title)
      return &menu;
  return nullptr;
}

const OptionMenu *findOptionMenu(const std::string &title) {
  for (const OptionMenu &menu : optionMenus)
    if (title == menu.title)
      return &menu;
  return nullptr;
}

}  // namespace

EditorMenuTree::EditorMenuTree(Editor3D *editor) : editor(editor) {}

EditorMenu *EditorMenuTree::createMenu(const std::string &title, int x, int y) const {
  EditorMenu *menu = new EditorMenu(title, x, y);
  if (const FixedMenu *fixed = findFixedMenu(title)) {
    for (const char *entry : fixed->entries)
      menu->addEntry(entry);
    if (title == helpTitle)
      menu->setPicture(helpPictureFileName);
  } else if (const OptionMenu *options = findOptionMenu(title)) {
    // The mark shows the value at the menu's creation.
    int current = editor->worldGeneration.*(options->option);
    for (size_t i = 0; i < options->entries.size(); ++i)
      menu->addEntry(std::string(options->entries[i]) +
                     (options->values[i] == current ? " <= " : ""));
  } else if (title == selectCubeTypeTitle) {
    IndexedWorld *indexedWorld = editor->indexedWorld;
    for (int i = 0; i < indexedWorld->getNbCubeType(); ++i) {
      std::string icon = "cube_textures/" + indexedWorld->getCubeType(i)->textureNames[0];
      // A world file may name a texture that is not on disk: no icon then.
      if (fileExists(icon))
        menu->addEntry(std::to_string(i + 1), icon);
      else
        menu->addEntry(std::to_string(i + 1));
    }
  }
  return menu;
}

bool EditorMenuTree::isOnMenuButton(const MouseEvent &event) {
  return event.state == mouseStatePressed && event.x > scene2D->windowSize.width() - buttonWidth &&
         event.y < buttonHeight;
}

void EditorMenuTree::openRootMenu() {
  editor->openMenus.push_back(createMenu(rootTitle, 100, 50));
}

void EditorMenuTree::closeMenu(EditorMenu *menu) {
  std::vector<EditorMenu *> &menus = editor->openMenus;
  for (size_t i = 0; i < menus.size(); ++i)
    if (menus[i] == menu) {
      menus.erase(menus.begin() + static_cast<long>(i));
      delete menu;
      return;
    }
}

void EditorMenuTree::handleMenus(const MouseEvent &event, int nbObjectTypes) {
  // An action may open and close menus: it is recorded during the walk and
  // applied once the walk is over.
  EditorMenu *actingMenu = nullptr;
  MenuChanges changes;
  for (EditorMenu *menu : editor->openMenus) {
    int hit = menu->hitTest(event);
    if (hit == EditorMenu::hitNothing)
      continue;
    if (hit == EditorMenu::hitClose) {
      actingMenu = menu;
      changes.isClosingActingMenu = true;
    } else if (hit >= 0) {
      actingMenu = menu;
      runAction(*menu, hit, nbObjectTypes, changes);
    }
    break;
  }
  if (changes.isClosingActingMenu)
    closeMenu(actingMenu);
  for (EditorMenu *menu : changes.opened)
    editor->openMenus.push_back(menu);
}

void EditorMenuTree::runAction(const EditorMenu &menu, int entry, int nbObjectTypes,
                               MenuChanges &changes) {
  const std::string &title = menu.title;
  if (title == rootTitle) {
    changes.opened.push_back(createMenu(menu.entries[entry], menu.x + 50, menu.y + 50));
    changes.isClosingActingMenu = true;
  } else if (title == cubeTypesTitle) {
    runCubeTypeAction(menu, entry, changes);
  } else if (title == selectCubeTypeTitle) {
    if (entry < editor->indexedWorld->getNbCubeType())
      editor->currentCubeType = entry;
  } else if (title == objectTypesTitle) {
    editor->stepObjectType(entry == 0 ? -1 : 1, nbObjectTypes);
  } else if (title == landscapesTitle) {
    runLandscapeAction(menu, entry, changes);
  } else if (title == deleteTitle) {
    runDeleteAction(entry);
  } else if (title == shadowsTitle) {
    editor->computeShadows(entry == 1);
  } else if (title == saveLoadTitle) {
    if (entry == 0)
      editor->indexedWorld->saveWorld();
    else
      editor->loadWorldFile();
  } else if (const OptionMenu *options = findOptionMenu(title)) {
    editor->worldGeneration.*(options->option) = options->values[static_cast<size_t>(entry)];
    changes.isClosingActingMenu = true;
  } else if (title == missingHeightmapTitle) {
    changes.isClosingActingMenu = true;
  }
}

void EditorMenuTree::runCubeTypeAction(const EditorMenu &menu, int entry, MenuChanges &changes) {
  switch (entry) {
    case 0:
      changes.opened.push_back(createMenu(selectCubeTypeTitle, menu.x + 50, menu.y + 50));
      changes.isClosingActingMenu = true;
      break;
    case 1:
      editor->stepCubeType(-1);
      break;
    case 2:
      editor->stepCubeType(1);
      break;
    case 3:
      editor->selectBeforeLastCubeType(true);
      break;
    case 4:
      editor->dialog.open(true);
      break;
    default:
      editor->dialog.open(false);
      break;
  }
}

void EditorMenuTree::runLandscapeAction(const EditorMenu &menu, int entry, MenuChanges &changes) {
  if (entry <= 2) {
    changes.opened.push_back(createMenu(optionMenus[entry].title, 100, 50));
    return;
  }
  if (entry <= 7) {
    editor->generateOneRegion(entry - 3);
    return;
  }
  if (!editor->generateFromHeightmap(entry == 8 ? 8 : 32)) {
    EditorMenu *message = createMenu(missingHeightmapTitle, menu.x + 50, menu.y + 50);
    changes.opened.push_back(message);
    changes.isClosingActingMenu = true;
  }
}

void EditorMenuTree::runDeleteAction(int entry) {
  switch (entry) {
    case 0:
      editor->deleteUnderCursor();
      break;
    case 1:
      editor->deleteNearestToCursor();
      break;
    case 2:
      editor->clearCursorRegion();
      break;
    case 3:
      editor->clearRegionsAroundCursor(8);
      break;
    case 4:
      editor->clearRegionsAroundCursor(32);
      break;
    default:
      editor->clearAllCubesAndObjects();
      break;
  }
}

void EditorMenuTree::draw(Font *font) {
  int windowWidth = scene2D->windowSize.width();
  glColor4ub(0, 0, 0, 128);
  scene2D->drawRect(Int2(windowWidth - buttonWidth, 0), Int2(windowWidth, buttonHeight),
                    Scene2D::filled);
  glEnable(GL_TEXTURE_2D);
  glColor4ub(255, 255, 255, 255);
  if (font != nullptr)
    font->printText(Float2(1.f, 1.f), rootTitle, windowWidth - buttonWidth, 0);
  for (EditorMenu *menu : editor->openMenus)
    menu->draw(font);
}
