// Saves on a full disk, in the real game: "world.dat" and "quicksave.sav"
// are links into a small memory file system filled to the last byte. The
// save-game fails with a console line and the game goes on; the world save
// ends the game with the fatal report. Both old files stay byte for byte and
// no half-written file is left. Mounting needs root: skipped otherwise.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

const char *const initializedLine = "================ Initialized, first draw ...";

// A memory file system at path for the test's life.
class SmallDisk {
 public:
  SmallDisk(const std::string &where, size_t bytes) : path(where) {
    std::filesystem::create_directory(path);
    std::string options = "size=" + std::to_string(bytes);
    isMounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (isMounted)
      umount2(path.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk &) = delete;
  SmallDisk &operator=(const SmallDisk &) = delete;

  // Writes a filler file until the file system has no room left.
  void fill() {
    FILE *file = std::fopen((path + "/filler").c_str(), "wb");
    if (file == nullptr)
      return;
    std::vector<char> block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() &&
           std::fflush(file) == 0) {
    }
    // The last partial block.
    while (std::fputc('f', file) != EOF && std::fflush(file) == 0) {
    }
    std::fclose(file);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(path))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string path;
  bool isMounted = false;
};

void writeFile(const std::string &path, const std::string &bytes) {
  FILE *file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TEST(FullDiskTest, SavesOnAFullDiskKeepTheOldFilesAndAreReported) {
  if (geteuid() != 0)
    GTEST_SKIP() << "mounting a memory file system needs root";
  GameProcess game;
  std::string work = game.workingFolder();
  std::string world = readWhole(work + "/world.dat");
  ASSERT_FALSE(world.empty());
  // Inside the game folder: a script's save-game may not lead out of it.
  SmallDisk disk(work + "/disk", world.size() + 256 * 1024);
  if (!disk.isMounted)
    GTEST_SKIP() << "cannot mount a memory file system here: " << std::strerror(errno);
  // The save-game's player part and no variables.
  const std::string oldSave(24, '\0');
  writeFile(disk.path + "/world.dat", world);
  writeFile(disk.path + "/quicksave.sav", oldSave);
  std::filesystem::remove(work + "/world.dat");
  std::filesystem::create_symlink(disk.path + "/world.dat", work + "/world.dat");
  std::filesystem::create_symlink(disk.path + "/quicksave.sav", work + "/quicksave.sav");
  disk.fill();

  game.start();
  ASSERT_TRUE(game.waitForOutput(initializedLine, 60000))
      << game.standardOutput() << game.standardError();
  unsigned long window = game.waitForWindow();
  ASSERT_NE(window, 0u);
  // The game takes each key in order and sees it held for a frame at least.
  auto hold = [&](const std::string &key) {
    game.focus(window);
    game.runTool({"xdotool", "keydown", key, "sleep", "0.4", "keyup", key});
  };
  // Past the title picture; the script's save key.
  hold("space");
  hold("k");
  EXPECT_TRUE(game.waitForOutput("Cannot write the save-game file quicksave.sav: "))
      << game.standardOutput();
  EXPECT_NE(game.standardOutput().find("; nothing was saved\n"), std::string::npos)
      << game.standardOutput();
  EXPECT_TRUE(game.isRunning());
  EXPECT_EQ(readWhole(disk.path + "/quicksave.sav"), oldSave);

  // The editor's save.
  hold("a");
  hold("s");
  EXPECT_EQ(game.waitForExit(30000), 1);
  EXPECT_NE(game.standardError().find(
                "the world could not be written completely; the previous world.dat is kept"),
            std::string::npos)
      << game.standardError();
  EXPECT_EQ(readWhole(disk.path + "/world.dat"), world);
  EXPECT_EQ(disk.names(), (std::vector<std::string>{"filler", "quicksave.sav", "world.dat"}));
}

}  // namespace
