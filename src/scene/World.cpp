// The world object's start (loading screen, player, skybox), its per-frame
// update, the 3D and 2D passes the game script asks for, key and mouse
// dispatch between the editor, the in-game building and the player, and the
// collision answers.
#include "World.h"

#include "CustomObjectTypeManager.h"
#include "ScriptContext.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Camera.h"
#include "CubeTypeManager.h"
#include "CubeZoneStaticShadows.h"
#include "LoadingProgressBar.h"
#include "DeviceManager.h"
#include "FatalReport.h"
#include "Player.h"
#include "Scene2D.h"
#include "Scene3D.h"
#include "Skybox.h"
#include "Sprite.h"
#include "SpriteManager.h"
#include "ViewFrustum.h"
#include "Water.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

bool isReferenceDrawingUsed = false;

const size_t World::keptRegionBytes = size_t(256) << 20;

namespace {

const float fogShortening = 400.f;

// "loading.png" centred on a black-bordered screen, shown at once.
void showLoadingScreen() {
  scene2D->set2DState();
  glColor4ub(255, 255, 255, 255);
  Sprite *loading = spriteManager->createSprite("loading.png", 2);
  loading->position = Int2(windowSize.x() / 2, windowSize.y() / 2);
  loading->draw();
  glutSwapBuffers();
  spriteManager->removeSprite(loading);
}

// The progress bar over the reading of the world file and the freeing of
// the region table.
RegionProgress showRegionProgress(bool isFreeing) {
  if (!isFreeing) {
    // Reading sets up 2D drawing for the progress bar.
    scene2D->set2DState();
  }
  auto bar = std::make_shared<LoadingProgressBar>(isFreeing);
  return [bar](int64_t n, int64_t nbRegions) { bar->regionDone(n, nbRegions); };
}

}  // namespace

World::ObjectTypesLifetime::ObjectTypesLifetime() {
  ASSERT(cotm == NULL);
  cotm = new CustomObjectTypeManager();
}

World::ObjectTypesLifetime::~ObjectTypesLifetime() {
  ASSERT(cotm != NULL);
  delete cotm;
  cotm = NULL;
}

World::World(Font *font, SoundManager *soundManager)
    : isEditorMode(false),
      indexedWorld(showRegionProgress),
      editor(font, &indexedWorld),
      font(font),
      player(NULL),
      isHidden(false),
      skybox(NULL),
      fogColor{255, 255, 255, 255},
      viewDistance(1500.f) {
  position = Float3(0.f, 0.f, 0.f);
  // Regions are meshed ahead of the view on worker threads, and the buffers
  // of regions left behind are kept up to the budget.
  regionDrawing.setMeshWorkers(RegionDrawing::defaultMeshWorkers());
  regionDrawing.keptBytesBudget = keptRegionBytes;
  regionDrawing.isNearestFirst = isNearestFirstAsked;
  // The editor's long actions show the same bar as the loading.
  editor.startProgress = showRegionProgress;
  // The editor's options of the last run in this game folder.
  editor.loadOptions();
  showLoadingScreen();

  scene3D->fieldOfView = 90.f;
  scene3D->isLightingEnabled = true;
  glEnable(GL_LIGHTING);
  gluQuadricNormals(scene3D->quadric, GLU_FLAT);

  printf("==== Loading player\n");
  fflush(stdout);
  player = new Player(soundManager);
  printf("==== Player loaded\n");
  fflush(stdout);

  printf("==== Loading skybox\n");
  fflush(stdout);
  float side = scene3D->farPlane - 1.f;
  skybox = new Skybox(Float3(side, side, side));
  printf("==== Skybox loaded\n");
  fflush(stdout);
}

World::~World() {
  // The player deletes its model.
  delete player;
  player = NULL;
  delete skybox;
  skybox = NULL;
  // Then the editor and the indexed world, as members, in that order.
}

bool World::isCollidingPoint(const Float3 &point) {
  return worldIndexator->isCollidingPoint(point);
}

bool World::collideSegment(const Float3 &from, const Float3 &to, Float3 &out) {
  if (!isCollidingPoint(to))
    return false;
  out = from;
  return true;
}

bool World::intersectSegment(const Float3 &from, const Float3 &to, Float3 &out) {
  const WorldIndexator &table = *worldIndexator;
  Int3 c = table.regionIndexOf(scene3D->camera->position);
  int32_t n = table.regionsInViewDistance();
  WorldIndexator::ViewRange rx = table.clippedViewRange(c.x(), n, table.tableRegionSize.x());
  WorldIndexator::ViewRange ry = table.clippedViewRange(c.y(), n, table.tableRegionSize.y());
  WorldIndexator::ViewRange rz = table.clippedViewRange(c.z(), n, table.tableRegionSize.z());
  for (int32_t x = rx.first; x <= rx.last; ++x)
    for (int32_t y = ry.first; y <= ry.last; ++y)
      for (int32_t z = rz.first; z <= rz.last; ++z)
        if (table.getRegion(Int3(x, y, z))->intersectSegment(from, to, out))
          return true;
  return false;
}

void World::placeCamera() {
  if (isEditorMode)
    editor.placeCamera();
  else
    scene3D->placeCameraOrbit(player->getPosition() + Float3(0.f, 10.f, 0.f),
                              player->cameraDistance);
}

void World::draw() {
  if (++nbDrawsSinceUpdate > 1)
    glFinish();
  glDisable(GL_FOG);
  if (isHidden)
    return;
  scaledPicture.begin(windowSize, renderScale);
  isOpaqueBlendingSkipped = !isReferenceDrawingUsed;
  worldIndexator->viewDistance = viewDistance;
  // Script objects show their wireframe box in editor mode.
  cotm->isEditorMode = isEditorMode;
  // The regions in view, built and culled; their faces are drawn in white.
  glColor4ub(255, 255, 255, 255);
  WorldIndexator &table = *worldIndexator;
  regionDrawing.prepare(table, scene3D->camera->position,
                        RegionDrawing::frustumOfCurrentMatrices());
  // Faces that all cover what is behind them go before the sky, which then
  // fills only the pixels they leave (with a strict depth test, a face at
  // the sky's very depth keeps its pixel, as when drawn over the sky).
  // The player goes before both, so a see-through figure would blend with
  // the cleared window instead of the sky: then the sky goes first.
  const bool isSkyLast = !isReferenceDrawingUsed && player->isDrawnOpaque() &&
                         regionDrawing.areDrawnFacesOpaque(table);
  if (!isSkyLast)
    drawSky();
  drawPlayer();
  scene3D->applyFog(fogColor, viewDistance - fogShortening);
  regionDrawing.drawFaces(table);
  if (isSkyLast) {
    glDisable(GL_FOG);
    glDepthFunc(GL_LESS);
    drawSky();
    glDepthFunc(GL_LEQUAL);
    scene3D->applyFog(fogColor, viewDistance - fogShortening);
    RegionDrawing::setFaceDrawingState();
  }
  regionDrawing.drawOverlaysAndObjects(
      table, isEditorMode, [](const CustomObject &record) { cotm->drawObject(record); });

  if (isEditorMode)
    editor.draw3D();
  else
    building.drawBuild();

  if (indexedWorld.waterEnabled) {
    indexedWorld.water->place(0.f, 2.f * viewDistance, *scene3D->camera);
    waterDrawing.draw(*indexedWorld.water);
  }
  glDisable(GL_FOG);
  scaledPicture.finish();
}

void World::drawSky() {
  if (!isSkyDrawn)
    return;
  float side = scene3D->farPlane - 1.f;
  skybox->size = Float3(side, side, side);
  skybox->draw();
}

void World::drawPlayer() {
  glColor4ub(255, 255, 255, 255);
  scene3D->isLightingEnabled = true;
  glEnable(GL_LIGHTING);
  gluQuadricNormals(scene3D->quadric, GLU_FLAT);
  player->draw();
  scene3D->isLightingEnabled = false;
  glDisable(GL_LIGHTING);
  gluQuadricNormals(scene3D->quadric, GLU_NONE);
}

void World::draw2D(int nbObjectTypes) {
  // A full-screen sprite drawn this frame hides the 3D world.
  isHidden = scriptContext.fullscreenSpriteDrawn;
  if (!isHidden && indexedWorld.waterEnabled && indexedWorld.water != NULL)
    waterDrawing.drawUnderwater(*indexedWorld.water, *scene3D->camera);
  glColor4ub(255, 255, 255, 255);
  if (isEditorMode)
    editor.draw2D(font, nbObjectTypes);
}

void World::update(lua_State *luaState) {
  nbDrawsSinceUpdate = 0;
  scene3D->farPlane = 2.f * viewDistance;

  Float3 lit =
      isEditorMode ? editor.cursorWorldPosition() : player->getPosition() + Float3(0.f, 20.f, 0.f);
  Float3 light = CubeZoneStaticShadows::lightOffset + lit;
  scene3D->lightPosition[0][0] = light.x();
  scene3D->lightPosition[0][1] = light.y();
  scene3D->lightPosition[0][2] = light.z();
  scene3D->lightRange[0] = -1.f;
  glEnable(GL_LIGHT0);
  scene3D->isLightEnabled[0] = true;

  scriptContext.currentState = luaState;

  cubeTypeManager->clearUsedFlags();
  cotm->endFrameMarks();
  // The player's position is read for each record: a manage function may
  // move the player.
  const Float3 cameraPosition = scene3D->camera->position;
  worldIndexator->update(cameraPosition, [this](CustomObject &record) {
    cotm->manageObject(record, player->getPosition());
  });
  // The buffers of the regions that left the view go; the textures of those
  // kept stay.
  regionDrawing.update(*worldIndexator, cameraPosition);
  regionDrawing.markCubeTypesUsed(*cubeTypeManager);
  cubeTypeManager->freeIdleTextures();
  cotm->unloadIdleTypes();
  // Options changed by this frame's keys and clicks, written once.
  editor.saveOptionsIfChanged();

  if (!isEditorMode && !isHidden && !building.isBuilding())
    player->update(this);
}

void World::onKey(char key, int nbObjectTypes) {
  if ((key == 'a' || key == 'A') && !isEditorDialogOpen())
    isEditorMode = !isEditorMode;
  if (isEditorMode) {
    editor.onKey(key, nbObjectTypes);
    return;
  }
  // The building's corner steps as the editor's cursor would.
  Int3 step = editor.moveVector(static_cast<unsigned char>(key));
  if (!building.onBuildKey(key, step))
    player->onKey(key);
}

void World::onMouse(const MouseEvent &event, int nbObjectTypes) {
  if (isEditorMode) {
    editor.onMouse(event, nbObjectTypes);
    return;
  }
  if (!building.onBuildMouse(event))
    player->onMouse(event);
}

bool World::isEditorDialogOpen() const {
  return editor.dialog.isOpen();
}

void World::startBuild(const Float3 &position) {
  if (!isEditorMode)
    building.startBuild(position);
}

bool World::manageBuild(Int3 &anchor, Int3 &moving) {
  return !isEditorMode && building.manageBuild(anchor, moving);
}

bool World::buildBox(const Int3 &cornerA, const Int3 &cornerB, int cubeType) {
  return editor.addBoxAcrossRegions(cornerA, cornerB, cubeType);
}

void World::setReverseMouseY(bool isReverse) {
  player->isReverseMouseYCamera = isReverse;
  printf("isReverseMouseYCamera: %d\n", isReverse ? 1 : 0);
  fflush(stdout);
}

void World::setObjectTypeName(const std::function<std::string(int type)> &name) {
  editor.objectTypeName = name;
}
