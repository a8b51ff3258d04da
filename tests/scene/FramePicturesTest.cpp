// The game's frames drawn with today's drawing and with the reference
// drawing (the sky first, every group blended) come out the same, pixel for
// pixel: the real Game with the default island, its script and a frozen
// clock, at several camera placements, in editor mode, with the menus open,
// and with a box of translucent cubes standing against the sky and the sea.
#include <GL/glew.h>
#include <lauxlib.h>
#include <lua.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Animated3DModel.h"
#include "Camera.h"
#include "DeviceManager.h"
#include "Font.h"
#include "Game.h"
#include "Image.h"
#include "KeyboardManager.h"
#include "Player.h"
#include "PlayerMotion.h"
#include "RegionDrawing.h"
#include "Scene3D.h"
#include "ScriptHost.h"
#include "WaterDrawing.h"
#include "World.h"
#include "WorldIndexator.h"
#include "scene/FrozenClock.h"
#include "world/WorldTestFolder.h"

namespace fs = std::filesystem;

namespace {

// One frame period of the frozen clock: 20 ms.
const int64_t framePeriodUs = 20000;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Picture readBackBuffer() {
  Picture picture;
  picture.width = windowSize.x();
  picture.height = windowSize.y();
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
  return picture;
}

// Pixels that differ, and where the first one is (x, y from the bottom).
struct Difference {
  int nbPixels = 0;
  int firstX = -1, firstY = -1;
  int largest = 0;  // the largest difference of one channel, 0 to 255
};

Difference compare(const Picture &a, const Picture &b) {
  Difference d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
      if (a.rgb[at] == b.rgb[at] && a.rgb[at + 1] == b.rgb[at + 1] &&
          a.rgb[at + 2] == b.rgb[at + 2])
        continue;
      for (size_t c = at; c < at + 3; ++c)
        d.largest = std::max(d.largest, std::abs(int(a.rgb[c]) - int(b.rgb[c])));
      if (d.nbPixels++ == 0) {
        d.firstX = x;
        d.firstY = y;
      }
    }
  return d;
}

// How many of the 4096 colours of 4 bits per channel the picture shows: a
// real scene shows dozens, a blank screen one.
int colourVariety(const Picture &p) {
  std::vector<bool> seen(4096, false);
  int count = 0;
  for (size_t at = 0; at + 2 < p.rgb.size(); at += 3) {
    int key = (p.rgb[at] >> 4) << 8 | (p.rgb[at + 1] >> 4) << 4 | p.rgb[at + 2] >> 4;
    if (!seen[key]) {
      seen[key] = true;
      ++count;
    }
  }
  return count;
}

// A copy of the game folder, where the cube picture folders get one more,
// translucent, picture ("glass.png"): whatever the game writes stays here.
// Copies, not links: a script's pictures and models must lie inside the
// game folder, and a link out of it is refused.
std::string makeGameFolder() {
  char pattern[] = "/tmp/frame_pictures_XXXXXX";
  fs::path folder = mkdtemp(pattern);
  for (const fs::directory_entry &entry : fs::directory_iterator(GAME_DATA_DIR))
    fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
  return folder.string();
}

// Writes the picture to dir/name.ppm when FRAME_PICTURES_DIR names a folder,
// for looking at what was compared.
void writeText(const std::string &fileName, const std::string &text) {
  writeWholeFile(fileName, std::vector<unsigned char>(text.begin(), text.end()));
}

void keepPicture(const std::string &name, const Picture &p) {
  const char *dir = std::getenv("FRAME_PICTURES_DIR");
  if (dir == nullptr)
    return;
  std::string fileName = std::string(dir) + "/" + name + ".ppm";
  for (char &c : fileName)
    if (c == ' ' || c == ',')
      c = '_';
  FILE *file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr)
    return;
  std::fprintf(file, "P6\n%d %d\n255\n", p.width, p.height);
  for (int y = p.height - 1; y >= 0; --y)
    std::fwrite(p.rgb.data() + static_cast<size_t>(y) * p.width * 3, 1,
                static_cast<size_t>(p.width) * 3, file);
  std::fclose(file);
}

// A text the script drew: its box in window pixels.
struct TextBox {
  std::string text;
  int left, top, right, bottom;
};

// The script's drawText and drawTextCenter, wrapped so that each call is
// listed in the global table "drawnTexts" before it draws.
const char *const listDrawnTexts = R"(
  drawnTexts = {}
  local engineDrawText, engineDrawTextCenter = drawText, drawTextCenter
  drawText = function(text, x, y)
    drawnTexts[#drawnTexts + 1] = {text, x, y, 0}
    engineDrawText(text, x, y)
  end
  drawTextCenter = function(text)
    drawnTexts[#drawnTexts + 1] = {text, 0, 0, 1}
    engineDrawTextCenter(text)
  end
)";

std::vector<TextBox> drawnTextBoxes(lua_State *lua, Font &font) {
  std::vector<TextBox> boxes;
  const int lineHeight = font.image->getHeight();
  lua_getglobal(lua, "drawnTexts");
  for (int i = 1; i <= static_cast<int>(lua_objlen(lua, -1)); ++i) {
    lua_rawgeti(lua, -1, i);
    std::string fields[4];
    for (int k = 0; k < 4; ++k) {
      lua_rawgeti(lua, -1, k + 1);
      fields[k] = lua_tostring(lua, -1);
      lua_pop(lua, 1);
    }
    lua_pop(lua, 1);
    int width = font.measureText(-1, fields[0].c_str(), 1.f);
    int x = std::stoi(fields[1]), y = std::stoi(fields[2]);
    if (fields[3] == "1") {
      x = (windowSize.x() - width) / 2;
      y = (windowSize.y() - lineHeight) / 2;
    }
    boxes.push_back(TextBox{fields[0], x, y, x + width, y + lineHeight});
  }
  lua_pop(lua, 1);
  return boxes;
}

class FramePicturesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("ALSOFT_DRIVERS", "null", 0);
    previousFolder = fs::current_path().string();
    folder = makeGameFolder();
    fs::current_path(folder);
    writeTestPng("cube_textures/glass.png", 120, 200, 255, 128);
    writeTestPng("cube_shadowed_textures/glass.png", 60, 100, 128, 128);
    // The window a hardware renderer gets: every sample of every pixel is
    // compared through the resolved picture.
    isSoftwareMultisamplingKept = true;
    testing::internal::CaptureStdout();
    game = new Game("frame_picture_tests", false);
    nextFrame();
    // Past the title: the space bar held for one frame, through the
    // keyboard's own path (each frame shows the held keys anew).
    keyboardManager->onCharacterDown(' ');
    nextFrame();
    keyboardManager->onCharacterUp(' ');
    for (int k = 0; k < 300 && !game->world->player->isOnGround; ++k)
      nextFrame();
    isPastTitle = game->world->player->isOnGround;
    start = game->world->player->getPosition();
    game->world->player->setMvtType(MVT_TYPE_NONE);
    testing::internal::GetCapturedStdout();
  }

  static void TearDownTestSuite() {
    testing::internal::CaptureStdout();
    game->isRunning = false;
    delete game;
    game = nullptr;
    testing::internal::GetCapturedStdout();
    fs::current_path(previousFolder);
    fs::remove_all(folder);
  }

  void SetUp() override {
    ASSERT_TRUE(isPastTitle) << "the game never left its title: the pictures would show only it";
  }

  void TearDown() override {
    if (ownPlayerModel) {
      testing::internal::CaptureStdout();
      game->world->player->model = std::move(ownPlayerModel);
      testing::internal::GetCapturedStdout();
    }
    isReferenceDrawingUsed = false;
    WaterDrawing::isDrawnPieceByPiece = false;
    renderScale = 1.f;
    game->world->regionDrawing.isNearestFirst = false;
    game->world->isEditorMode = false;
    game->world->editor.isBoxStarted = false;
    game->isMainMenuShown = false;
    game->isOptionsMenuShown = false;
  }

  static void nextFrame() {
    frozenMicroseconds += framePeriodUs;
    game->frame();
  }

  // The player at position, the game's camera at pitch and heading.
  static void place(const Float3 &position, float pitch, float heading, float distance) {
    game->world->player->setPosition(position);
    game->world->player->cameraDistance = distance;
    scene3D->camera->setPitch(pitch);
    scene3D->camera->setHeading(heading);
  }

  static Picture drawFrame(bool isReference) {
    isReferenceDrawingUsed = isReference;
    // The clock stands still between the drawings of one frame.
    game->frame();
    return readBackBuffer();
  }

  // One settling frame (coins taken, regions built), then the reference,
  // today's drawing, and the reference again: the scene must hold still for
  // the comparison to mean something.
  void expectSamePicture(const std::string &name) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStdout();
    nextFrame();
    nextFrame();
    Picture reference = drawFrame(true);
    Picture today = drawFrame(false);
    Picture again = drawFrame(true);
    testing::internal::GetCapturedStdout();
    keepPicture(name, today);
    ASSERT_EQ(compare(reference, again).nbPixels, 0) << "the scene moved between two frames";
    EXPECT_GT(colourVariety(reference), 20) << "hardly anything was drawn";
    Difference d = compare(reference, today);
    EXPECT_EQ(d.nbPixels, 0) << "first at (" << d.firstX << ", " << d.firstY << ")";
  }

  static Game *game;
  static std::unique_ptr<Animated3DModel> ownPlayerModel;  // the game's, while a test swaps it
  static Float3 start;
  static bool isPastTitle;
  static std::string folder;
  static std::string previousFolder;
};

Game *FramePicturesTest::game = nullptr;
std::unique_ptr<Animated3DModel> FramePicturesTest::ownPlayerModel;
Float3 FramePicturesTest::start;
bool FramePicturesTest::isPastTitle = false;
std::string FramePicturesTest::folder;
std::string FramePicturesTest::previousFolder;

TEST_F(FramePicturesTest, GroundCameraTurningWhereTheGameStarts) {
  for (float heading : {0.f, 90.f, 200.f, 300.f}) {
    place(start, -15.f, heading, 35.f);
    expectSamePicture("heading " + std::to_string(heading));
  }
}

TEST_F(FramePicturesTest, FlightOverTheIsland) {
  place(start + Float3(150.f, 240.f, -200.f), -25.f, 135.f, 35.f);
  expectSamePicture("high");
  place(start + Float3(-400.f, 60.f, 300.f), -5.f, 20.f, 35.f);
  expectSamePicture("low, toward the sky");
}

TEST_F(FramePicturesTest, UnderWater) {
  // Out at sea, the camera below the surface, which moves between -8 and -2.
  place(Float3(start.x() + 900.f, -40.f, start.z() + 900.f), 10.f, 45.f, 10.f);
  expectSamePicture("looking up at the surface");
}

TEST_F(FramePicturesTest, EditorCursorAndBoxPreview) {
  place(start, -15.f, 0.f, 35.f);
  World &world = *game->world;
  world.isEditorMode = true;
  world.editor.cursor =
      Int3(static_cast<int>(start.x() / 10.f) + 2, 1, static_cast<int>(start.z() / 10.f) + 2);
  world.editor.boxStart = world.editor.cursor + Int3(-4, 3, -2);
  world.editor.isBoxStarted = true;
  expectSamePicture("editor");
}

TEST_F(FramePicturesTest, MenusOpenOverTheWorld) {
  place(start, -15.f, 45.f, 35.f);
  game->isMainMenuShown = true;
  expectSamePicture("main menu");
  game->isMainMenuShown = false;
  game->isOptionsMenuShown = true;
  expectSamePicture("options menu");
}

TEST_F(FramePicturesTest, TranslucentCubesAgainstTheSkyAndTheSea) {
  testing::internal::CaptureStdout();
  IndexedWorld &indexedWorld = game->world->indexedWorld;
  const std::string glass[6] = {"glass.png", "glass.png", "glass.png",
                                "glass.png", "glass.png", "glass.png"};
  int glassType = indexedWorld.addCubeType(glass, false, false, false, true);
  // A tall pillar beside the start, seen against the sky, and a slab by
  // the shore, each within one region.
  bool isPillarAdded =
      indexedWorld.addCubeZone(Float3(20, 120, 20), start + Float3(30, 60, -30), glassType);
  bool isSlabAdded =
      indexedWorld.addCubeZone(Float3(60, 10, 60), start + Float3(40, -5, -120), glassType);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(isPillarAdded);
  ASSERT_TRUE(isSlabAdded);
  place(start, -5.f, 20.f, 35.f);
  expectSamePicture("pillar against the sky");
  place(start, -30.f, 0.f, 45.f);
  expectSamePicture("slab over the sea");
}

// A player figure with see-through texels, as a user's own picture may
// have: the figure blends with what is behind it, the sky or the ground.
TEST_F(FramePicturesTest, SeeThroughPlayerOverTheSkyAndTheGround) {
  fs::create_directories("see_through_player");
  writeTestPng("see_through_player/box.png", 250, 60, 20, 128);
  writeText("see_through_player/box.mtl", "newmtl box\nmap_Kd box.png\n");
  // A box 16 wide and 50 tall standing on the player's feet.
  writeText("see_through_player/box.obj",
            "mtllib box.mtl\nusemtl box\n"
            "v -8 0 -8\nv 8 0 -8\nv 8 50 -8\nv -8 50 -8\n"
            "v -8 0 8\nv 8 0 8\nv 8 50 8\nv -8 50 8\n"
            "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
            "f 1/1 4/4 3/3 2/2\nf 5/1 6/2 7/3 8/4\nf 1/1 5/2 8/3 4/4\n"
            "f 2/1 3/2 7/3 6/4\nf 1/1 2/2 6/3 5/4\nf 4/1 8/2 7/3 3/4\n");
  Player &player = *game->world->player;
  testing::internal::CaptureStdout();
  ownPlayerModel = std::move(player.model);
  // As many frames as the player's own model, for its walking animation.
  player.model = std::make_unique<Animated3DModel>(
      std::vector<std::string>(5, "see_through_player/box.obj"), 1.f);
  std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(log.find("Loading image 'see_through_player/box.png'"), std::string::npos) << log;
  ASSERT_FALSE(player.isDrawnOpaque());
  place(start, 5.f, 60.f, 60.f);
  expectSamePicture("see-through player");
}

// Regions meshed on the worker threads are drawn exactly as those meshed on
// the main thread when they are drawn: from no geometry at all, once every
// region within reach has its mesh from a worker, the next frame meshes
// nothing itself and shows the same picture, pixel for pixel.
TEST_F(FramePicturesTest, RegionsMeshedOnWorkersDrawTheSamePictures) {
  RegionDrawing &drawing = game->world->regionDrawing;
  struct View {
    const char *name;
    Float3 position;
    float pitch, heading, distance;
  };
  const View views[] = {
      {"ground", start, -15.f, 200.f, 35.f},
      {"high", start + Float3(150.f, 240.f, -200.f), -25.f, 135.f, 35.f},
      {"low, toward the sky", start + Float3(-400.f, 60.f, 300.f), -5.f, 20.f, 35.f},
  };
  for (const View &view : views) {
    SCOPED_TRACE(view.name);
    place(view.position, view.pitch, view.heading, view.distance);
    testing::internal::CaptureStdout();
    nextFrame();
    nextFrame();
    drawing.setMeshWorkers(0);
    worldIndexator->dropAllGeometry();
    int64_t meshedHere = drawing.nbMeshedOnMainThread;
    Picture reference = drawFrame(false);
    EXPECT_GT(drawing.nbMeshedOnMainThread, meshedHere);

    drawing.setMeshWorkers(2);
    worldIndexator->dropAllGeometry();
    while (drawing.meshAhead(*worldIndexator, scene3D->camera->position) > 0)
      drawing.waitForWorkers();
    drawing.waitForWorkers();
    meshedHere = drawing.nbMeshedOnMainThread;
    int64_t uploaded = drawing.nbWorkerMeshesUploaded;
    Picture threaded = drawFrame(false);
    testing::internal::GetCapturedStdout();
    keepPicture(std::string("workers ") + view.name, threaded);
    EXPECT_EQ(drawing.nbMeshedOnMainThread, meshedHere);
    EXPECT_GT(drawing.nbWorkerMeshesUploaded, uploaded);
    EXPECT_GT(colourVariety(threaded), 20) << "hardly anything was drawn";
    Difference d = compare(reference, threaded);
    EXPECT_EQ(d.nbPixels, 0) << "first at (" << d.firstX << ", " << d.firstY << ")";
  }
  drawing.setMeshWorkers(RegionDrawing::defaultMeshWorkers());
}

// The mean difference of one channel between two pictures over a quarter
// of the window (0 bottom left, 1 bottom right, 2 top left, 3 top right).
double meanDifference(const Picture &a, const Picture &b, int quarter) {
  const int left = quarter % 2 == 0 ? 0 : a.width / 2;
  const int bottom = quarter < 2 ? 0 : a.height / 2;
  double sum = 0;
  int64_t count = 0;
  for (int y = bottom; y < bottom + a.height / 2; ++y)
    for (int x = left; x < left + a.width / 2; ++x)
      for (int c = 0; c < 3; ++c, ++count) {
        size_t at = (static_cast<size_t>(y) * a.width + x) * 3 + c;
        sum += std::abs(int(a.rgb[at]) - int(b.rgb[at]));
      }
  return sum / static_cast<double>(count);
}

// At a render scale of 0.5 the world covers the whole window as at full
// scale, only softer: each quarter of the window differs little on average,
// where a picture left in the lower left quarter, or stretched wrong, would
// differ by far more. Back at a scale of 1 the picture is today's again.
TEST_F(FramePicturesTest, RenderScaleStretchesTheWorldOverTheWindow) {
  place(start, -15.f, 0.f, 35.f);
  testing::internal::CaptureStdout();
  nextFrame();
  nextFrame();
  Picture full = drawFrame(false);
  renderScale = 0.5f;
  Picture half = drawFrame(false);
  renderScale = 1.f;
  Picture again = drawFrame(false);
  testing::internal::GetCapturedStdout();
  keepPicture("render scale 0.5", half);
  Difference d = compare(full, again);
  EXPECT_EQ(d.nbPixels, 0) << "first at (" << d.firstX << ", " << d.firstY << ")";
  EXPECT_GT(compare(full, half).nbPixels, full.width * full.height / 10)
      << "the render scale changed hardly anything";
  for (int quarter = 0; quarter < 4; ++quarter) {
    double mean = meanDifference(full, half, quarter);
    std::printf("quarter %d: mean difference %.2f\n", quarter, mean);
    EXPECT_LT(mean, 8.0) << "quarter " << quarter;
  }
}

// The texts the script draws over the game, while playing and once every
// coin is taken, lie inside the 800 x 600 window and apart from each other.
TEST_F(FramePicturesTest, OverlayTextsInsideTheWindowAndApart) {
  lua_State *lua = game->scriptHost->lua;
  ASSERT_EQ(luaL_dostring(lua, listDrawnTexts), 0) << lua_tostring(lua, -1);
  place(start, -15.f, 0.f, 35.f);
  for (const char *coins : {"0", "10"}) {
    SCOPED_TRACE(std::string(coins) + " coins");
    std::string setCoins = std::string("setGlobalVar('coins', ") + coins + ") drawnTexts = {}";
    ASSERT_EQ(luaL_dostring(lua, setCoins.c_str()), 0) << lua_tostring(lua, -1);
    nextFrame();
    std::vector<TextBox> boxes = drawnTextBoxes(lua, *game->font);
    EXPECT_GE(boxes.size(), 4u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const TextBox &a = boxes[i];
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= windowSize.x() &&
                  a.bottom <= windowSize.y())
          << "\"" << a.text << "\" from (" << a.left << ", " << a.top << ") to (" << a.right << ", "
          << a.bottom << ")";
      for (size_t k = i + 1; k < boxes.size(); ++k) {
        const TextBox &b = boxes[k];
        bool isApart =
            a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        EXPECT_TRUE(isApart) << "\"" << a.text << "\" and \"" << b.text << "\"";
      }
    }
  }
  ASSERT_EQ(luaL_dostring(lua, "setGlobalVar('coins', 0)"), 0);
}

// How many differing pixels have three or more differing neighbours: rounding
// leaves single scattered pixels, a real fault leaves patches and lines.
int clusteredDifferences(const Picture &a, const Picture &b) {
  auto differs = [&](int x, int y) {
    size_t at = (static_cast<size_t>(y) * a.width + x) * 3;
    return a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] ||
           a.rgb[at + 2] != b.rgb[at + 2];
  };
  int clustered = 0;
  for (int y = 1; y + 1 < a.height; ++y)
    for (int x = 1; x + 1 < a.width; ++x) {
      if (!differs(x, y))
        continue;
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          neighbours += (dx != 0 || dy != 0) && differs(x + dx, y + dy) ? 1 : 0;
      clustered += neighbours >= 3 ? 1 : 0;
    }
  return clustered;
}

// Two pictures of a real scene that may differ in a few pixels only: at
// most mostPixels, and of those at most one in clusteredShare beside two
// differing others (no patch, no thick line).
void expectScatteredDifferences(const char *name, const Picture &a, const Picture &b,
                                int mostPixels, int clusteredShare) {
  EXPECT_GT(colourVariety(b), 20) << "hardly anything was drawn";
  Difference d = compare(a, b);
  int clustered = clusteredDifferences(a, b);
  std::printf("%s: %d pixels differ (%d of them beside two others or more), by %d at most\n",
              name, d.nbPixels, clustered, d.largest);
  EXPECT_LE(d.nbPixels, mostPixels) << d.firstX << ", " << d.firstY;
  EXPECT_LE(clustered, d.nbPixels / clusteredShare);
}

// The water's pieces drawn in one batch look as when drawn one by one under
// their own matrices. The corners are the same sums taken in another order,
// so single pixels here and there (where the surface meets the shore or the
// horizon, or a texel's edge) may come out otherwise by rounding: at most
// half a percent of the picture, scattered, never a patch or a line.
TEST_F(FramePicturesTest, WaterInOneBatchAsPieceByPiece) {
  struct View {
    const char *name;
    Float3 position;
    float pitch, heading, distance;
  };
  const View views[] = {
      {"under water", Float3(start.x() + 900.f, -40.f, start.z() + 900.f), 10.f, 45.f, 10.f},
      {"low over the sea", Float3(start.x() + 900.f, 40.f, start.z() + 900.f), -20.f, 45.f, 35.f},
      {"high over the sea", Float3(start.x() + 500.f, 300.f, start.z() + 500.f), -45.f, 200.f,
       35.f},
  };
  for (const View &view : views) {
    SCOPED_TRACE(view.name);
    place(view.position, view.pitch, view.heading, view.distance);
    testing::internal::CaptureStdout();
    nextFrame();
    nextFrame();
    WaterDrawing::isDrawnPieceByPiece = true;
    Picture pieces = drawFrame(false);
    WaterDrawing::isDrawnPieceByPiece = false;
    Picture batched = drawFrame(false);
    testing::internal::GetCapturedStdout();
    keepPicture(std::string("water ") + view.name, batched);
    expectScatteredDifferences(view.name, pieces, batched, pieces.width * pieces.height / 200, 20);
  }
}

// Opaque regions drawn nearest first change only pixels along edges where
// faces of two regions meet at the same depth: a few, scattered or in thin
// lines, never a patch.
TEST_F(FramePicturesTest, NearestFirstDiffersOnlyAlongFewEdges) {
  RegionDrawing &drawing = game->world->regionDrawing;
  struct View {
    const char *name;
    Float3 position;
    float pitch, heading;
  };
  const View views[] = {{"ground", start, -15.f, 300.f},
                        {"high", start + Float3(150.f, 240.f, -200.f), -25.f, 135.f}};
  for (const View &view : views) {
    SCOPED_TRACE(view.name);
    place(view.position, view.pitch, view.heading, 35.f);
    testing::internal::CaptureStdout();
    nextFrame();
    nextFrame();
    Picture walked = drawFrame(false);
    drawing.isNearestFirst = true;
    Picture nearest = drawFrame(false);
    drawing.isNearestFirst = false;
    testing::internal::GetCapturedStdout();
    keepPicture(std::string("nearest first ") + view.name, nearest);
    expectScatteredDifferences(view.name, walked, nearest, walked.width * walked.height / 2000,
                               10);
  }
}

}  // namespace
