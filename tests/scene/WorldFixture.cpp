// Files of the world fixture, written with libpng and plain stdio, and the
// quiet creation of the World.
#include "scene/WorldFixture.h"

#include <GL/glew.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "DeviceManager.h"
#include "Scene2D.h"
#include "SoundManager.h"
#include "World.h"
#include "WorldFile.h"
#include "WorldIndexator.h"
#include "viveri_src/ImageFixtures.h"

// Row i is written to skybox/<skyNames[i]>.png by the constructor, so these rows and skyNames must
// stay in the same order.
const unsigned char skyColours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                        {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

namespace {

const char *const skyNames[6] = {"bottom", "top", "left", "right", "front", "back"};

// Binary mode writes each "\n" as it stands.
void writeText(const std::string &fileName, const std::string &text) {
  std::ofstream out(fileName, std::ios::binary);
  out << text;
}

// A box 20 wide, 33 high and 10 deep standing on y = 0; the player's scale
// of 0.3 makes it about 10 units tall.
const char *const figureObj =
    "mtllib figure.mtl\n"
    "v -10 0 -5\nv 10 0 -5\nv 10 33 -5\nv -10 33 -5\n"
    "v -10 0 5\nv 10 0 5\nv 10 33 5\nv -10 33 5\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl skin\n"
    "f 1/1 4/4 3/3 2/2\nf 5/1 6/2 7/3 8/4\nf 1/1 5/2 8/3 4/4\n"
    "f 2/1 3/2 7/3 6/4\nf 4/1 8/2 7/3 3/4\nf 1/1 2/2 6/3 5/4\n";

// The figure.png named by map_Kd is written into obj_player by the constructor.
const char *const figureMtl =
    "newmtl skin\nKa 0.6 0.3 0.1\nKd 1.0 0.5 0.1\nKs 0 0 0\nmap_Kd figure.png\n";

}  // namespace

// The ASSERT only ends this function, so callers go on after a failed open. The table sits in its
// own block so that it is destroyed before the file is closed.
void writeEmptyWorldFile() {
  FILE *fd = fopen("world.dat", "wb");
  ASSERT_NE(fd, nullptr);
  writeBytes(fd, "WORLD", 5);
  writeInt32(fd, 1);
  writeInt32(fd, 0);
  {
    WorldIndexator emptyTable(320.f);
    emptyTable.write(fd);
  }
  fclose(fd);
}

// A 0.1 s tone: 2205 samples of 16-bit mono at 22050 Hz, so the data holds 4410 bytes and the RIFF
// size is 36 + 4410 = 4446.
void writeTestWav(const std::string &fileName) {
  const int nbSamples = 2205;
  std::vector<unsigned char> wav;
  auto u32 = [&wav](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      wav.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto u16 = [&wav](uint16_t v) {
    wav.push_back(static_cast<unsigned char>(v));
    wav.push_back(static_cast<unsigned char>(v >> 8));
  };
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  u32(36 + nbSamples * 2);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(22050);
  // Byte rate is 22050 samples × 2 bytes, followed by a block align of 2 and 16 bits per sample.
  u32(44100);
  u16(2);
  u16(16);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  u32(nbSamples * 2);
  for (int i = 0; i < nbSamples; ++i)
    u16(static_cast<uint16_t>((i % 50) < 25 ? 8000 : -8000));
  writeWholeFile(fileName, wav);
}

// The member folder is built before this body runs. Every other file is written relative to the
// current folder, and a failed mkdir goes unchecked.
WorldFixture::WorldFixture() : folder({"top.png", "side.png"}) {
  mkdir("skybox", 0755);
  mkdir("obj_player", 0755);
  mkdir("sound", 0755);
  for (int i = 0; i < 6; ++i)
    writeTestPng(std::string("skybox/") + skyNames[i] + ".png", skyColours[i][0], skyColours[i][1],
                 skyColours[i][2], 255);
  writeTestPng("loading.png", 90, 90, 90, 255);
  writeTestPng("obj_player/figure.png", 255, 255, 255, 255);
  writeText("obj_player/figure.mtl", figureMtl);
  for (int i = 1; i <= 5; ++i)
    writeText("obj_player/player_frame" + std::to_string(i) + ".obj", figureObj);
  writeTestWav("sound/walk.wav");
  writeTestWav("sound/jump.wav");
  writeEmptyWorldFile();
}

// deleteWorld sets both pointers to null, so after a test has already called it, this call deletes
// null pointers.
WorldFixture::~WorldFixture() {
  deleteWorld();
}

// The World takes the font field, which stays null unless the test sets it before this call.
void WorldFixture::createWorld() {
  // OpenAL's silent output device: these tests are about the world, not
  // about running without a sound device.
  setenv("ALSOFT_DRIVERS", "null", 0);
  testing::internal::CaptureStdout();
  soundManager = new SoundManager("world_tests");
  world = new World(font, soundManager);
  testing::internal::GetCapturedStdout();
}

void WorldFixture::deleteWorld() {
  testing::internal::CaptureStdout();
  // The World goes before the SoundManager it was created with.
  delete world;
  world = nullptr;
  delete soundManager;
  soundManager = nullptr;
  testing::internal::GetCapturedStdout();
}

// The 2D pass runs after the 3D one, with lighting and depth testing off so that the overlay
// covers the scene.
void WorldFixture::drawFrame() {
  deviceManager->clearScreen(colourBlack);
  world->placeCamera();
  world->draw();
  scene2D->applyProjection();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glCullFace(GL_FRONT);
  world->draw2D(0);
}

void WorldFixture::keepScreenshot(const std::string &name) {
  const char *dir = std::getenv("WORLD_TEST_SCREENSHOTS");
  if (dir == nullptr)
    return;
  const int w = windowSize.x(), h = windowSize.y();
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run upwards, the picture's downwards.
  PngFixture picture{w, h, PNG_COLOR_TYPE_RGB, 8, {}};
  picture.samples.reserve(pixels.size());
  // GL row y becomes picture row h - 1 - y: with h = 600, GL row 0 is appended last.
  for (int y = h - 1; y >= 0; --y)
    picture.samples.insert(picture.samples.end(), pixels.begin() + static_cast<size_t>(y) * w * 3,
                           pixels.begin() + static_cast<size_t>(y + 1) * w * 3);
  writePngFile(std::string(dir) + "/" + name + ".png", picture);
}
