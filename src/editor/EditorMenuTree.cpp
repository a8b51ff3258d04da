// Every editor menu by title: one row per entry, its text and its action
// together, in the order shown. Menus opened from a menu appear 50 pixels
// right of and below it; the option menus open at (100, 50). The entries'
// key hints are the menus' own texts, kept as they are.
#include "EditorMenuTree.h"

#include <GL/gl.h>

#include <algorithm>

#include "CubeType.h"
#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorMenu.h"
#include "FatalReport.h"
#include "Font.h"
#include "IndexedWorld.h"
#include "Scene2D.h"
#include "Sprite.h"

namespace {

using Context = EditorMenuTree::ActionContext;
using Action = void (*)(Context &);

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
const char *const randomCubesTitle = "Configure number of additional random cubes";
const char *const accuracyTitle = "Configure heightmap accuracy";
const char *const heightFactorTitle = "Configure heightmap height factor";

// Creates the menu through the tree but only queues it in changes.opened; handleMenus adds it to
// openMenus after its loop over openMenus is over, since adding to the vector during that
// range-for could invalidate its iterators.
void open(Context &c, const char *title, int x, int y) {
  c.changes.opened.push_back(c.tree.createMenu(c.editor, title, x, y, c.nbObjectTypes));
}

// Places the new menu 50 pixels right of and below the menu whose entry ran, e.g. an acting menu
// at (100, 50) opens its child at (150, 100).
void openBelow(Context &c, const char *title) {
  open(c, title, c.menu.x + 50, c.menu.y + 50);
}

// Only sets a flag; handleMenus closes and deletes the acting menu after the action returns, so
// the Context's menu reference stays valid while the action runs.
void closeSelf(Context &c) {
  c.changes.isClosingActingMenu = true;
}

// The root's entries open the menu of their own text and close the root.
void openEntryMenu(Context &c) {
  // The clicked entry's text is used as the title to open, which is why each root row's label is
  // the title of another fixed menu.
  openBelow(c, c.menu.entries[static_cast<size_t>(c.entry)].c_str());
  closeSelf(c);
}

// When the editor reports failure (false), the landscapes menu is replaced by the
// missing-heightmap notice; on success nothing changes on screen.
void generateFromHeightmap(Context &c, int nbRegions) {
  if (c.editor.generateFromHeightmap(nbRegions))
    return;
  openBelow(c, missingHeightmapTitle);
  closeSelf(c);
}

// One entry of a fixed menu; its position in rows is the entry index that hitTest returns and
// runAction looks up.
struct MenuRow {
  const char *label;
  Action action;
};

struct FixedMenu {
  const char *title;
  std::vector<MenuRow> rows;
};

// Titles are matched by string equality in findFixedMenu, so each title appears once here and none
// is repeated in optionMenus. The help menu has no rows: it shows only its title bar and its
// picture.
const FixedMenu fixedMenus[] = {
    {rootTitle,
     {
         {helpTitle, openEntryMenu},
         {cubeTypesTitle, openEntryMenu},
         {objectTypesTitle, openEntryMenu},
         {landscapesTitle, openEntryMenu},
         {deleteTitle, openEntryMenu},
         {shadowsTitle, openEntryMenu},
         {saveLoadTitle, openEntryMenu},
     }},
    {cubeTypesTitle,
     {
         {selectCubeTypeTitle,
          [](Context &c) {
            // Opens the cube-type chooser and closes this menu, so the chooser does not sit on top
            // of it.
            openBelow(c, selectCubeTypeTitle);
            closeSelf(c);
          }},
         {"Previous cube type [F3+PgUp]", [](Context &c) { c.editor.stepCubeType(-1); }},
         {"Next cube type [F3+PgDown]", [](Context &c) { c.editor.stepCubeType(1); }},
         {"Remove last cube type [F3+r]",
          [](Context &c) { c.editor.selectBeforeLastCubeType(true); }},
         {"Modify current cube type [F3+m]", [](Context &c) { c.editor.openDialog(true); }},
         {"Add a new cube type [F3+q]", [](Context &c) { c.editor.openDialog(false); }},
     }},
    {objectTypesTitle,
     {
         {"Previous script object type [t+PgUp]",
          [](Context &c) { c.editor.stepObjectType(-1, c.nbObjectTypes); }},
         {"Next script object type [t+PgDown]",
          [](Context &c) { c.editor.stepObjectType(1, c.nbObjectTypes); }},
     }},
    {landscapesTitle,
     {
         {randomCubesTitle, [](Context &c) { open(c, randomCubesTitle, 100, 50); }},
         {accuracyTitle, [](Context &c) { open(c, accuracyTitle, 100, 50); }},
         {heightFactorTitle, [](Context &c) { open(c, heightFactorTitle, 100, 50); }},
         {"Generate one region (32x32 cubes) [g]",
          [](Context &c) { c.editor.generateOneRegion(0); }},
         {"Generate one region hillside 1 [Shift+1+g]",
          [](Context &c) { c.editor.generateOneRegion(1); }},
         {"Generate one region hillside 2 [Shift+2+g]",
          [](Context &c) { c.editor.generateOneRegion(2); }},
         {"Generate one region hillside 3 [Shift+3+g]",
          [](Context &c) { c.editor.generateOneRegion(3); }},
         {"Generate one region hillside 4 [Shift+4+g]",
          [](Context &c) { c.editor.generateOneRegion(4); }},
         {"Generate 8x8 regions, using 'world_heightmap.png' (256x256 cubes, ~400 meters) [F2+g]",
          [](Context &c) { generateFromHeightmap(c, 8); }},
         {"Generate 32x32 regions, using 'world_heightmap.png' (1024x1024 cubes, almost 2 km)",
          [](Context &c) { generateFromHeightmap(c, 32); }},
     }},
    {deleteTitle,
     {
         {"Delete cube or object below cursor [del]",
          [](Context &c) { c.editor.deleteUnderCursor(); }},
         {"Delete the nearest cube or object in region [d]",
          [](Context &c) { c.editor.deleteNearestToCursor(); }},
         {"Clear all cubes and objects in current region [F2+d]",
          [](Context &c) { c.editor.clearCursorRegion(); }},
         {"Clear all cubes and objects in 8x8x8 regions around cursor",
          [](Context &c) { c.editor.clearRegionsAroundCursor(8); }},
         {"Clear all cubes and objects in 32x32x32 regions around cursor",
          [](Context &c) { c.editor.clearRegionsAroundCursor(32); }},
         {"Clear all cubes and objects in all regions [F2+del]",
          [](Context &c) { c.editor.clearAllCubesAndObjects(); }},
     }},
    {shadowsTitle,
     {
         {"calculate shadows current region [h]",
          [](Context &c) { c.editor.computeShadows(false); }},
         {"calculate shadows all regions [F2+h]",
          [](Context &c) { c.editor.computeShadows(true); }},
     }},
    {saveLoadTitle,
     {
         {"Save world into world.dat [s]", [](Context &c) { c.editor.saveWorldFile(); }},
         {"Load world from world.dat [l]", [](Context &c) { c.editor.loadWorldFile(); }},
     }},
    {missingHeightmapTitle, {{"Ok", closeSelf}}},
    {helpTitle, {}},
};

// The landscape options: one row per value, its entry and the value it
// sets; the menu then closes.
struct OptionRow {
  // The text shown for this choice; createMenu appends " <= " to it when value equals the
  // setting's current value.
  const char *label;
  int value;
};

struct OptionMenu {
  const char *title;
  std::vector<OptionRow> rows;
  // Pointer to the member of Editor3DWorldGeneration that this menu reads in createMenu and writes
  // in runAction.
  int Editor3DWorldGeneration::*option;
};

const OptionMenu optionMenus[] = {
    {randomCubesTitle,
     {
         {"None", 0},
         {"From 0 to 20", 20},
         {"From 0 to 50", 50},
         {"From 0 to 100", 100},
         {"From 0 to 250", 250},
         {"From 0 to 600", 600},
         {"From 0 to 1000", 1000},
     },
     &Editor3DWorldGeneration::nbRandomCubes},
    {accuracyTitle,
     {
         {"Subdivision 1 cube: very accurate", 1},
         {"Subdivision 2 cubes", 2},
         {"Subdivision 4 cubes", 4},
         {"Subdivision 8 cubes", 8},
     },
     &Editor3DWorldGeneration::heightmapAccuracy},
    {heightFactorTitle,
     {
         {"x1 (small)", 1},
         {"x2 (medium)", 2},
         {"x4 (big)", 4},
     },
     &Editor3DWorldGeneration::heightFactor},
};

// Linear search by title; nullptr when the title is not a fixed menu, which sends createMenu and
// runAction on to the option menus and then the cube-type chooser.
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

// One entry per cube type, numbered from 1, with the type's first face as
// its icon; the entry makes that type current.
void addCubeTypeEntries(const Editor3D &editor, EditorMenu &menu) {
  // Entry i is labelled i + 1, so the first cube type shows as "1" but its entry index, which
  // runAction passes to selectCubeType, is 0.
  IndexedWorld &indexedWorld = editor.getIndexedWorld();
  for (int i = 0; i < indexedWorld.getNbCubeType(); ++i) {
    // Only the first texture name of each type is used for its icon.
    std::string icon = "cube_textures/" + indexedWorld.getCubeType(i)->textureNames[0];
    // A world file may name a texture that is not on disk: no icon then.
    if (fileExists(icon))
      menu.addEntry(std::to_string(i + 1), icon);
    else
      menu.addEntry(std::to_string(i + 1));
  }
}

// After the two steps of the script object types' menu, one entry per type
// ("Type 1: lantern", or the number alone when the script names none); the
// entry makes that type current.
const int nbObjectTypeSteps = 2;

// Lists at most maxListedObjectTypes types: with nbObjectTypes = 12, only types 0 to 7 get
// entries, labelled "Type 0" to "Type 7". These entries are appended after the two fixed step
// rows, so type t sits at entry index t + 2.
void addObjectTypeEntries(const Editor3D &editor, EditorMenu &menu, int nbObjectTypes) {
  int nbListed = std::min(nbObjectTypes, EditorMenuTree::maxListedObjectTypes);
  for (int type = 0; type < nbListed; ++type) {
    // Without an objectTypeName callback, or when it returns an empty name, the label is the
    // number alone.
    std::string name = editor.objectTypeName ? editor.objectTypeName(type) : std::string();
    menu.addEntry("Type " + std::to_string(type) + (name.empty() ? "" : ": " + name));
  }
}

}  // namespace

// The tree owns every open menu; each is deleted here.
EditorMenuTree::~EditorMenuTree() {
  for (EditorMenu *menu : openMenus)
    delete menu;
  openMenus.clear();
}

EditorMenu *EditorMenuTree::createMenu(const Editor3D &editor, const std::string &title, int x,
                                       int y, int nbObjectTypes) const {
  // A title matching no table and not the cube-type chooser gives a menu with a title bar and no
  // entries.
  EditorMenu *menu = new EditorMenu(title, x, y);
  if (const FixedMenu *fixed = findFixedMenu(title)) {
    for (const MenuRow &row : fixed->rows)
      menu->addEntry(row.label);
    if (title == helpTitle)
      menu->setPicture(helpPictureFileName);
    if (title == objectTypesTitle)
      addObjectTypeEntries(editor, *menu, nbObjectTypes);
  } else if (const OptionMenu *options = findOptionMenu(title)) {
    // The mark shows the value at the menu's creation.
    int current = editor.worldGeneration.*(options->option);
    for (const OptionRow &row : options->rows)
      menu->addEntry(std::string(row.label) + (row.value == current ? " <= " : ""));
  } else if (title == selectCubeTypeTitle) {
    addCubeTypeEntries(editor, *menu);
  }
  return menu;
}

bool EditorMenuTree::isOnMenuButton(const MouseEvent &event) {
  // Strict on the left edge: in an 800-pixel-wide window x must be at least 701. Only presses
  // count; releases and moves never open the root menu.
  return event.state == mouseStatePressed && event.x > scene2D->windowSize.width() - buttonWidth &&
         event.y < buttonHeight;
}

bool EditorMenuTree::isOnOpenMenu(int x, int y) const {
  for (const EditorMenu *menu : openMenus) {
    // The picture is drawn under the entries, so it extends the bottom by its height and the right
    // edge to its width when it is wider. Bounds are inclusive on all four sides.
    int bottom = menu->y + menu->height();
    int right = menu->x + menu->width;
    if (menu->picture != nullptr) {
      Int2 size = menu->picture->getScaledSize();
      bottom += size.y();
      right = std::max(right, menu->x + size.x());
    }
    if (menu->x <= x && x <= right && menu->y <= y && y <= bottom)
      return true;
  }
  return false;
}

void EditorMenuTree::openRootMenu(const Editor3D &editor) {
  // Each call adds a new root menu, even when one is already open.
  addOpenMenu(createMenu(editor, rootTitle, 100, 50));
}

void EditorMenuTree::addOpenMenu(EditorMenu *menu) {
  // Without a font or a scene the menu keeps the place it was opened at.
  if (font != nullptr && scene2D != nullptr)
    menu->fitInto(font, scene2D->windowSize);
  openMenus.push_back(menu);
}

// Erases the pointer before deleting it; a pointer that is not open, nullptr included, is ignored.
void EditorMenuTree::closeMenu(EditorMenu *menu) {
  for (size_t i = 0; i < openMenus.size(); ++i)
    if (openMenus[i] == menu) {
      openMenus.erase(openMenus.begin() + static_cast<long>(i));
      delete menu;
      return;
    }
}

void EditorMenuTree::handleMenus(Editor3D &editor, const MouseEvent &event, int nbObjectTypes) {
  // An action may open and close menus: it is recorded during the walk and
  // applied once the walk is over.
  EditorMenu *actingMenu = nullptr;
  MenuChanges changes;
  // Only the first menu whose hitTest is not hitNothing handles the event; a drag (hitDragged)
  // also stops the walk, but without any action.
  for (EditorMenu *menu : openMenus) {
    int hit = menu->hitTest(event);
    if (hit == EditorMenu::hitNothing)
      continue;
    if (hit == EditorMenu::hitClose) {
      actingMenu = menu;
      changes.isClosingActingMenu = true;
    } else if (hit >= 0) {
      actingMenu = menu;
      runAction(editor, *menu, hit, nbObjectTypes, changes);
    }
    break;
  }
  // Closes before opening, so a menu that both opens a child and closes itself is gone before the
  // child is fitted and appended.
  if (changes.isClosingActingMenu)
    closeMenu(actingMenu);
  for (EditorMenu *menu : changes.opened)
    addOpenMenu(menu);
}

void EditorMenuTree::runAction(Editor3D &editor, const EditorMenu &menu, int entry,
                               int nbObjectTypes, MenuChanges &changes) const {
  const size_t row = static_cast<size_t>(entry);
  // The first two object-type entries are the step rows; entry 3, for example, selects object type
  // 1.
  if (menu.title == objectTypesTitle && entry >= nbObjectTypeSteps) {
    editor.selectObjectType(entry - nbObjectTypeSteps, nbObjectTypes);
    return;
  }
  if (const FixedMenu *fixed = findFixedMenu(menu.title)) {
    // An index past the table's rows, such as an object-type entry already handled above, runs
    // nothing.
    if (row >= fixed->rows.size())
      return;
    Context context{*this, editor, menu, entry, nbObjectTypes, changes};
    fixed->rows[row].action(context);
  } else if (const OptionMenu *options = findOptionMenu(menu.title)) {
    if (row >= options->rows.size())
      return;
    // Stores the chosen value through the member pointer and then closes the option menu.
    editor.worldGeneration.*(options->option) = options->rows[row].value;
    changes.isClosingActingMenu = true;
  } else if (menu.title == selectCubeTypeTitle) {
    // The entry index is the cube type index, one less than the number shown on the entry.
    editor.selectCubeType(entry);
  }
}

void EditorMenuTree::draw(Font *font) {
  int windowWidth = scene2D->windowSize.width();
  // The button's background: a filled black rectangle at half opacity in the top-right buttonWidth
  // x buttonHeight pixels.
  glColor4ub(0, 0, 0, 128);
  scene2D->drawRect(Int2(windowWidth - buttonWidth, 0), Int2(windowWidth, buttonHeight),
                    Scene2D::filled);
  // Texturing is turned on and the colour reset to opaque white for the text, and it is left that
  // way for the menus drawn next.
  glEnable(GL_TEXTURE_2D);
  glColor4ub(255, 255, 255, 255);
  if (font != nullptr)
    font->printText(Float2(1.f, 1.f), rootTitle, windowWidth - buttonWidth, 0);
  // Menus are drawn in opening order, so the newest is painted last and appears on top.
  for (EditorMenu *menu : openMenus)
    menu->draw(font);
}
