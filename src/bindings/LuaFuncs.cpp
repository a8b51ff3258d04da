// The registration table of the script library, in its fixed order.
#include "LuaFuncs.h"

extern "C" {
#include <lua.h>
}

// Each entry pairs the name a script calls with the C function that serves it, 62 entries in all.
// The order of the rows is the registration order. scriptPrint and scriptAssert are seen by the
// script as print and assert, so those two script names differ from their C++ names. Every
// function has the lua_CFunction shape: it reads its arguments from the Lua stack and returns how
// many results it pushed. For example, getMouseInfos returns 5 and manageCubeCreation returns 7.
const ScriptFunction scriptFunctions[] = {
    {"load3DModel", LuaFuncs::load3DModel},
    {"load3DModelAnimated", LuaFuncs::load3DModelAnimated},
    {"draw3DModel", LuaFuncs::draw3DModel},
    {"unload3DModel", LuaFuncs::unload3DModel},
    {"load2DSprite", LuaFuncs::load2DSprite},
    {"draw2DSprite", LuaFuncs::draw2DSprite},
    {"unload2DSprite", LuaFuncs::unload2DSprite},
    {"drawText", LuaFuncs::drawText},
    {"drawTextCenter", LuaFuncs::drawTextCenter},
    {"print", LuaFuncs::scriptPrint},
    {"assert", LuaFuncs::scriptAssert},
    {"isEditorMode", LuaFuncs::isEditorMode},
    {"getKey", LuaFuncs::getKey},
    {"getMouseInfos", LuaFuncs::getMouseInfos},
    {"getDistanceToPlayer", LuaFuncs::getDistanceToPlayer},
    {"move3DPosition", LuaFuncs::move3DPosition},
    {"getPeriodDuration", LuaFuncs::getPeriodDuration},
    {"setGlobalVar", LuaFuncs::setGlobalVar},
    {"getGlobalVar", LuaFuncs::getGlobalVar},
    {"addToGlobalVar", LuaFuncs::addToGlobalVar},
    {"getTime", LuaFuncs::getTime},
    {"getWindowSize", LuaFuncs::getWindowSize},
    {"quitGame", LuaFuncs::quitGame},
    {"loadGame", LuaFuncs::loadGame},
    {"saveGame", LuaFuncs::saveGame},
    {"setPlayerPosition", LuaFuncs::setPlayerPosition},
    {"getPlayerPosition", LuaFuncs::getPlayerPosition},
    {"setPlayerSpeed", LuaFuncs::setPlayerSpeed},
    {"getPlayerSpeed", LuaFuncs::getPlayerSpeed},
    {"setCameraAngleAndDistance", LuaFuncs::setCameraAngleAndDistance},
    {"getCameraAngleAndDistance", LuaFuncs::getCameraAngleAndDistance},
    {"setCurrentPosition", LuaFuncs::setCurrentPosition},
    {"rotatePosition", LuaFuncs::rotatePosition},
    {"getCurrentObjectPosition", LuaFuncs::getCurrentObjectPosition},
    {"setCurrentObjectPosition", LuaFuncs::setCurrentObjectPosition},
    {"setModelAnimationSpeed", LuaFuncs::setModelAnimationSpeed},
    {"stopModelAnimation", LuaFuncs::stopModelAnimation},
    {"startModelAnimation", LuaFuncs::startModelAnimation},
    {"setPlayerMovementWalk", LuaFuncs::setPlayerMovementWalk},
    {"setPlayerMovementCar", LuaFuncs::setPlayerMovementCar},
    {"setPlayerMovementFly", LuaFuncs::setPlayerMovementFly},
    {"setPlayerMovementNone", LuaFuncs::setPlayerMovementNone},
    {"getPlayerMovementType", LuaFuncs::getPlayerMovementType},
    {"setObjectLocalVariable1", LuaFuncs::setObjectLocalVariable1},
    {"setObjectLocalVariable2", LuaFuncs::setObjectLocalVariable2},
    {"getObjectLocalVariable1", LuaFuncs::getObjectLocalVariable1},
    {"getObjectLocalVariable2", LuaFuncs::getObjectLocalVariable2},
    {"loadSound", LuaFuncs::loadSound},
    {"playSound", LuaFuncs::playSound},
    {"isPlayingSound", LuaFuncs::isPlayingSound},
    {"setColor", LuaFuncs::setColor},
    {"setFogColor", LuaFuncs::setFogColor},
    {"drawSpriteFullscreen", LuaFuncs::drawSpriteFullscreen},
    {"drawSpriteFullscreenStretched", LuaFuncs::drawSpriteFullscreenStretched},
    {"clearBackground", LuaFuncs::clearBackground},
    {"draw2DWorld", LuaFuncs::draw2DWorld},
    {"draw3DWorld", LuaFuncs::draw3DWorld},
    {"setWaterEnable", LuaFuncs::setWaterEnable},
    {"startCubeCreation", LuaFuncs::startCubeCreation},
    {"manageCubeCreation", LuaFuncs::manageCubeCreation},
    {"createCube", LuaFuncs::createCube},
    {"isCollidingPoint", LuaFuncs::isCollidingPoint},
};

// Dividing the size of the whole array by the size of one entry gives the entry count, 62 here, so
// adding or removing a row needs no other edit. The count has to be computed in this file. Other
// files see the array only through an extern declaration with no bound, where sizeof cannot be
// applied, so they read the count from this constant instead.
const int nbScriptFunctions = sizeof scriptFunctions / sizeof scriptFunctions[0];

// The checks of the functions in a creator's words, for the line that
// names the script's call of a function whose check failed. Argument counts
// are put in words by the script host.
const ScriptCheckText scriptCheckTexts[] = {
    {"modelp != 0", "argument 1 is not a model (nil, a number or a string)"},
    {"spritep != 0", "argument 1 is not a sprite (nil, a number or a string)"},
    {"soundp != 0", "argument 1 is not a sound (nil, a number or a string)"},
    {"isHandleOf(handle, kind)",
     "argument 1 is not a handle the script holds (never loaded, already unloaded, or of "
     "another kind)"},
    {"chars.size() == 1", "the key must be a string of exactly one character"},
    {"lua_isstring(lua, 1)", "argument 1, the variable's name, must be a string or a number"},
    {"lua_isnumber(lua, 2)", "argument 2 must be a number"},
    {"r < 256 && g < 256 && b < 256 && a < 256", "a colour component is above 255"},
    {"r >= 0 && g >= 0 && b >= 0 && a >= 0", "a colour component is below 0"},
    {"r < 256 && g < 256 && b < 256", "a colour component is above 255"},
    {"r >= 0 && g >= 0 && b >= 0", "a colour component is below 0"},
    {"lua_tointeger(lua, 1)", "the condition is false (false, nil or 0)"},
    {"currentObject != NULL",
     "no script object has been managed yet (the current object is set for lua_manage_N)"},
    {"cubeType >= 0 && cubeType < w->indexedWorld.getNbCubeType()",
     "no such cube type (createCube counts cube types from 0, one lower than the editor "
     "shows)"},
    {"lua_isnumber(lua, -1)", "lua_getNbObjects did not return a number"},
};

// Bundles what the script host needs: the function table and its count, the release routines for
// the models and sprites a script leaves loaded, and the check texts with their count (15), found
// by the same sizeof division. The first string of each check text is written exactly like a
// condition in a binding. Examples are setColor's "r < 256 && g < 256 && b < 256 && a < 256" and
// the "lua_tointeger(lua, 1)" that scriptAssert passes to reportFatal. When a condition is
// reworded, its entry must be reworded too.
const ScriptLibrary scriptLibrary = {scriptFunctions,
                                     nbScriptFunctions,
                                     releaseScriptModels,
                                     releaseScriptSprites,
                                     scriptCheckTexts,
                                     sizeof scriptCheckTexts / sizeof scriptCheckTexts[0]};
