// Fixture pictures written into a temporary folder.
#include "world/WorldTestFolder.h"

#include "viveri_src/ImageFixtures.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

void writeTestPng(const std::string &fileName, unsigned char r, unsigned char g, unsigned char b,
                  unsigned char a) {
  const int size = 4;
  // The 4 x 4 picture starts with no samples; the loop appends one RGBA quadruple per pixel, so 16
  // pixels give 64 bytes.
  PngFixture picture{size, size, PNG_COLOR_TYPE_RGBA, 8, {}};
  for (int i = 0; i < size * size; ++i)
    picture.samples.insert(picture.samples.end(), {r, g, b, a});
  writePngFile(fileName, picture);
}

namespace {

// A death test's child ends through exit() inside the test: the folder it
// made is removed at exit, since its destructor never runs.
std::string folderToRemoveAtExit;

void removeFolder(const std::string &path) {
  // Only folders under the prefix mkdtemp was given are removed, so the "/tmp" fallback and the
  // empty string left after the destructor are never deleted.
  if (path.rfind("/tmp/cubeworld_world_", 0) != 0)
    return;
  // The path is single-quoted so the shell takes it as one word.
  std::string command = "rm -rf '" + path + "'";
  if (system(command.c_str()) != 0)
    fprintf(stderr, "could not remove %s\n", path.c_str());
}

void removeFolderAtExit() {
  removeFolder(folderToRemoveAtExit);
}

}  // namespace

WorldTestFolder::WorldTestFolder(const std::vector<std::string> &textureNames) {
  char here[4096];
  if (getcwd(here, sizeof(here)) != NULL)
    previousFolder = here;
  char pattern[] = "/tmp/cubeworld_world_XXXXXX";
  char *made = mkdtemp(pattern);
  EXPECT_NE(made, nullptr);
  // If mkdtemp fails, path falls back to "/tmp", which removeFolder refuses to remove.
  path = made != NULL ? made : "/tmp";
  // The handler is registered once per process; it removes only the folder of the most recent
  // fixture.
  static bool isExitHandlerSet = false;
  if (!isExitHandlerSet)
    atexit(removeFolderAtExit);
  isExitHandlerSet = true;
  folderToRemoveAtExit = path;
  // The pictures below use relative names, so they land in the new folder only after this chdir.
  EXPECT_EQ(chdir(path.c_str()), 0);
  mkdir("cube_textures", 0755);
  mkdir("cube_shadowed_textures", 0755);
  writeTestPng("black_semi_transparent.png", 0, 0, 0, 128);
  // The indexed world's water surface and layers.
  writeTestPng("water.png", 40, 90, 200, 180);
  writeTestPng("water_sub.png", 20, 60, 150, 120);
  // Each name gets a different red value, 10, 30, 50 and so on; it wraps past 255 at the
  // fourteenth name (270 becomes 14).
  unsigned char shade = 10;
  for (const std::string &name : textureNames) {
    writeTestPng("cube_textures/" + name, shade, 200, 100, 255);
    writeTestPng("cube_shadowed_textures/" + name, shade, 100, 50, 255);
    shade = static_cast<unsigned char>(shade + 20);
  }
}

WorldTestFolder::~WorldTestFolder() {
  if (!previousFolder.empty()) {
    EXPECT_EQ(chdir(previousFolder.c_str()), 0);
  }
  // Leaving the folder first means the removal does not happen while the process is still inside
  // it.
  removeFolder(path);
  folderToRemoveAtExit.clear();
}

std::vector<unsigned char> readWholeFile(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string &fileName, const std::vector<unsigned char> &bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::string withoutImageLog(const std::string &output) {
  std::string kept;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    // The end includes the newline; a last line without one runs to the end of the output.
    end = end == std::string::npos ? output.size() : end + 1;
    std::string line = output.substr(start, end - start);
    if (line.rfind("Loading image '", 0) != 0 && line.rfind("Freeing image '", 0) != 0)
      kept += line;
    start = end;
  }
  return kept;
}
