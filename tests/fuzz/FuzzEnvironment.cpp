// The fuzz cases' working folder and the game objects they run against, made
// once per process in the game's own start-up order.
#include "FuzzEnvironment.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DeviceManager.h"
#include "FatalReport.h"
#include "Font.h"
#include "ScriptContext.h"
#include "SoundManager.h"
#include "World.h"

namespace {

std::string workingFolder;
bool isDeviceOpen = false;
SoundManager *theSoundManager = nullptr;
Font *theFont = nullptr;
World *theWorld = nullptr;

std::string gameFolder() {
  const char *folder = getenv("CUBEWORLD_GAME_DIR");
  return folder != nullptr && *folder != '\0' ? folder : CUBEWORLD_FUZZ_GAME_DIR;
}

// Files the cases write themselves: never links into the game folder.
bool isWrittenByCases(const std::string &name) {
  return name == "world.dat" || name == "world.lua" ||
         (name.size() > 4 && name.compare(name.size() - 4, 4, ".sav") == 0);
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *) {
  return remove(path);
}

// The game's shut-down order. Registered with atexit after each creation, so
// that it runs before the destructors of statics made during that creation
// (the model cache); running it more than once does nothing more.
void tearDown() {
  // A report during the shut-down ends the process from inside this handler.
  static bool isTearingDown = false;
  if (isTearingDown)
    return;
  isTearingDown = true;
  scriptContext = ScriptContext();
  delete theWorld;
  theWorld = nullptr;
  delete theSoundManager;
  theSoundManager = nullptr;
  delete theFont;
  theFont = nullptr;
  if (isDeviceOpen) {
    delete deviceManager;
    deviceManager = nullptr;
    isDeviceOpen = false;
  }
}

void removeWorkingFolder() {
  if (!workingFolder.empty())
    nftw(workingFolder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

void FuzzEnvironment::enterWorkingFolder() {
  if (!workingFolder.empty())
    return;
  const char *tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/cubeworld-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    perror("mkdtemp");
    abort();
  }
  workingFolder = name.data();
  atexit(removeWorkingFolder);

  std::string game = gameFolder();
  if (!std::filesystem::is_directory(game)) {
    fprintf(stderr, "The game folder %s cannot be read: build the game data first\n",
            game.c_str());
    abort();
  }
  // Copies, not links: a script's paths may not lead out of the game folder.
  // The world is read and replaced by the cases: a copy of the game's too.
  for (const auto &entry : std::filesystem::directory_iterator(game)) {
    std::string entryName = entry.path().filename().string();
    if (isWrittenByCases(entryName) && entryName != "world.dat")
      continue;
    std::error_code error;
    std::filesystem::copy(entry.path(), workingFolder + "/" + entryName,
                          std::filesystem::copy_options::recursive, error);
    if (error) {
      fprintf(stderr, "Cannot copy %s: %s\n", entry.path().c_str(), error.message().c_str());
      abort();
    }
  }
  if (chdir(workingFolder.c_str()) != 0) {
    perror("chdir");
    abort();
  }
}

void FuzzEnvironment::openDevice() {
  if (isDeviceOpen)
    return;
  enterWorkingFolder();
  // The window, the GL state and the sprite manager.
  DeviceManager::create("cubeworld_fuzz", "", 800, 600, false);
  deviceManager->nextFrame();
  isDeviceOpen = true;
  atexit(tearDown);
}

SoundManager *FuzzEnvironment::soundManager() {
  if (theSoundManager == nullptr) {
    enterWorkingFolder();
    // A device that renders nowhere, unless the caller chose another.
    setenv("ALSOFT_DRIVERS", "null", 0);
    theSoundManager = new SoundManager("cubeworld_fuzz");
    atexit(tearDown);
  }
  return theSoundManager;
}

Font *FuzzEnvironment::font() {
  if (theFont == nullptr) {
    openDevice();
    theFont = new Font("default_font.png");
    atexit(tearDown);
  }
  return theFont;
}

World *FuzzEnvironment::world() {
  if (theWorld == nullptr) {
    openDevice();
    SoundManager *sounds = soundManager();
    Font *textFont = font();
    theWorld = new World(textFont, sounds);
    scriptContext.world = theWorld;
    scriptContext.soundManager = sounds;
    scriptContext.font = textFont;
    atexit(tearDown);
  }
  return theWorld;
}

void FuzzEnvironment::writeFile(const std::string &name, const uint8_t *data, size_t size) {
  FILE *file = fopen(name.c_str(), "wb");
  bool isWritten = file != nullptr && (size == 0 || fwrite(data, 1, size, file) == size);
  if (file == nullptr || fclose(file) != 0 || !isWritten) {
    perror(name.c_str());
    abort();
  }
}
