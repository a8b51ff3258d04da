// Saves interrupted by SIGKILL: a child process forked from the test writes a
// large "world.dat" (or a large save-game) through the game's own save code
// and is killed at a random moment of the write; the file left behind must
// be, byte for byte, the old content or the new one, and must load. A save
// that runs into the file size limit keeps the old save-game.
// The random kill moments come from a seed printed at the start; set
// SAVE_KILL_SEED to replay one run.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CubeType.h"
#include "FatalReportCatcher.h"
#include "GlobalVarTable.h"
#include "IndexedWorld.h"
#include "SaveGame.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"
#include "world/WorldTestFolder.h"

namespace {

const std::string faceNames[6] = {"top.png",  "bottom.png", "front.png",
                                  "back.png", "left.png",   "right.png"};
const int nbKills = 100;
// About 2.4 MB of world file: long enough to be killed inside the writing.
const int nbZones = 9000;
// About 2.2 MB of save-game.
const int nbSaveGameVars = 80000;

typedef std::chrono::steady_clock Clock;

unsigned seedFromEnvironment() {
  const char *text = std::getenv("SAVE_KILL_SEED");
  unsigned seed = text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10))
                                  : static_cast<unsigned>(std::random_device()());
  std::printf("SAVE_KILL_SEED=%u\n", seed);
  std::fflush(stdout);
  return seed;
}

// The whole file in one read ("" when it cannot be read).
std::vector<unsigned char> fileBytes(const std::string &name) {
  std::vector<unsigned char> bytes;
  FILE *file = std::fopen(name.c_str(), "rb");
  if (file == nullptr)
    return bytes;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    std::rewind(file);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  }
  std::fclose(file);
  return bytes;
}

// Names in the working folder left by a save that was interrupted.
std::vector<std::string> leftovers(const std::string &base) {
  std::vector<std::string> found;
  DIR *directory = opendir(".");
  while (dirent *entry = directory != nullptr ? readdir(directory) : nullptr)
    if (std::string(entry->d_name).rfind(base + ".saving-", 0) == 0)
      found.push_back(entry->d_name);
  if (directory != nullptr)
    closedir(directory);
  return found;
}

// Runs save in a child process. With a delay, kills the child after it with
// SIGKILL (the child may have finished by then); returns the child's
// wait status.
int runChild(const std::function<void()> &save, const Clock::duration *killAfter,
             const std::function<void()> &whileRunning = nullptr) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t child = fork();
  if (child == 0) {
    // Only the save runs here: nothing that would reach the GL context the
    // parent holds.
    save();
    _exit(0);
  }
  if (child < 0)
    return -1;
  if (whileRunning)
    whileRunning();
  if (killAfter != nullptr) {
    std::this_thread::sleep_for(*killAfter);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// The time from the fork to the end of save in a child (before the child's
// own exit, which is slow under the sanitizers and no part of the save).
Clock::duration timeOfSave(const std::function<void()> &save) {
  int ends[2];
  if (pipe(ends) != 0)
    return Clock::duration::zero();
  Clock::time_point start = Clock::now();
  Clock::duration taken = Clock::duration::zero();
  int status = runChild(
      [&]() {
        save();
        char done = 'x';
        ssize_t written = write(ends[1], &done, 1);
        (void)written;
      },
      nullptr, [&]() {
        char done;
        if (read(ends[0], &done, 1) == 1)
          taken = Clock::now() - start;
      });
  close(ends[0]);
  close(ends[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  return taken;
}

// What the kills left: how many times the old file stayed and how many
// times the new one had already replaced it.
struct KillCounts {
  int oldKept = 0, newWritten = 0;
};

// Kills nbKills saves of save, alternating between two contents a and b of
// fileName: before each save, makeOther(isDiskA) prepares the content that
// is not on disk. Every kill must leave a or b exactly; isLoadable is asked
// about every file left.
void killSavesRepeatedly(const std::string &fileName, const std::vector<unsigned char> &a,
                               const std::vector<unsigned char> &b,
                               const std::function<void(bool)> &makeOther,
                               const std::function<void()> &save) {
  // Saves that run to their end give the length of the window to hit: the
  // middle one of three, from the fork to the end of the save.
  std::vector<Clock::duration> durations;
  for (int i = 0; i < 3; ++i) {
    writeWholeFile(fileName, a);
    makeOther(true);
    durations.push_back(timeOfSave(save));
    EXPECT_TRUE(fileBytes(fileName) == b) << "a whole save did not write the new content";
  }
  std::sort(durations.begin(), durations.end());
  Clock::duration whole = durations[1];
  std::printf("%s: %zu bytes; a whole save in a child takes %lld ms\n", fileName.c_str(), b.size(),
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(whole).count()));

  std::mt19937 random(seedFromEnvironment());
  // Kill moments from the fork to a fifth of a save beyond the save's usual end.
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 6 / 5);
  KillCounts counts;
  for (int kill = 0; kill < nbKills; ++kill) {
    std::vector<unsigned char> before = fileBytes(fileName);
    bool isDiskA = before == a;
    ASSERT_TRUE(isDiskA || before == b) << "kill " << kill;
    makeOther(isDiskA);
    Clock::duration killAfter = std::chrono::microseconds(moment(random));
    runChild(save, &killAfter);
    std::vector<unsigned char> after = fileBytes(fileName);
    if (after == before) {
      ++counts.oldKept;
    } else {
      ASSERT_TRUE(after == (isDiskA ? b : a))
          << "kill " << kill << " after "
          << std::chrono::duration_cast<std::chrono::microseconds>(killAfter).count()
          << " us left a file of " << after.size() << " bytes that is neither old nor new";
      ++counts.newWritten;
    }
  }
  std::printf("%s: %d kills kept the old file, %d found the new one written\n", fileName.c_str(),
              counts.oldKept, counts.newWritten);
  // Both ends were reached: some kills came before the rename, some after.
  EXPECT_GT(counts.oldKept, 0);
  EXPECT_GT(counts.newWritten, 0);
}

class SaveKillTest : public testing::Test {
 protected:
  SaveKillTest() : folder(std::vector<std::string>(faceNames, faceNames + 6)) {}
  WorldTestFolder folder;
};

TEST_F(SaveKillTest, KilledWorldSaveLeavesTheOldOrTheNewWorld) {
  // The indexed world starts from an empty "world.dat".
  std::vector<unsigned char> emptyWorld = {'W', 'O', 'R', 'L', 'D', 1, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 3; ++i)
    emptyWorld.insert(emptyWorld.end(), {0xff, 0xff, 0xff, 0xff});
  for (int i = 0; i < 3; ++i)
    emptyWorld.insert(emptyWorld.end(), {2, 0, 0, 0});
  emptyWorld.resize(emptyWorld.size() + 8 * 16, 0);
  writeWholeFile("world.dat", emptyWorld);

  IndexedWorld world;
  world.addCubeType(faceNames, false, false, false, true);
  world.addCubeType(faceNames, true, false, false, false);
  // One-cube zones at every seventh place of 96 x 24 x 96 cubes: 3 x 1 x 3
  // regions, some objects between them.
  for (int i = 0, added = 0; added < nbZones; i += 7, ++added) {
    int x = i % 96, y = (i / 96) % 24, z = i / (96 * 24);
    world.addCubeZone(Float3(10, 10, 10), Float3(x * 10.f + 5, y * 10.f + 5, z * 10.f + 5),
                      added % 2);
    if (added % 50 == 0)
      world.addObject(Float3(x * 10.f + 5, 300, z * 10.f + 5), 1);
  }
  // One shadow triangle on every face of every zone.
  int64_t nbRegions = int64_t(worldIndexator->tableRegionSize.x()) *
                      worldIndexator->tableRegionSize.y() * worldIndexator->tableRegionSize.z();
  for (int64_t cell = 0; cell < nbRegions; ++cell)
    for (CubeZone &zone : worldIndexator->tableRegions[cell]->zones)
      for (int face = 0; face < 6; ++face)
        zone.shadowTrianglesForEachFace[face] = {Float3(-5, -5, -5), Float3(5, -5, -5),
                                                 Float3(-5, -5, 5)};
  // The two contents differ in the first cube type's collidable flag.
  world.getCubeType(0)->collidable = true;
  world.saveWorld();
  std::vector<unsigned char> a = fileBytes("world.dat");
  world.getCubeType(0)->collidable = false;
  world.saveWorld();
  std::vector<unsigned char> b = fileBytes("world.dat");
  ASSERT_GT(a.size(), 2000000u);
  ASSERT_NE(a, b);
  // Both load, so every file equal to one of them loads.
  FatalReportCatcher catcher;
  for (const std::vector<unsigned char> *content : {&a, &b}) {
    writeWholeFile("world.dat", *content);
    EXPECT_EQ(catcher.reportOf([&world]() { world.loadWorld(); }), "");
  }

  killSavesRepeatedly(
      "world.dat", a, b,
      [&world](bool isDiskA) { world.getCubeType(0)->collidable = !isDiskA; },
      [&world]() { world.saveWorld(); });

  // The world left by the last kill loads; the next whole save removes what
  // the killed ones left behind.
  EXPECT_EQ(catcher.reportOf([&world]() { world.loadWorld(); }), "");
  world.saveWorld();
  EXPECT_TRUE(leftovers("world.dat").empty());
}

// The save-game's contents, and its bytes as the game writes them.
struct SaveGameContent {
  SaveGamePlayer player;
  GlobalVarTable vars;
  std::vector<unsigned char> bytes() const {
    std::string text = buildSaveGame(player, vars);
    return std::vector<unsigned char>(text.begin(), text.end());
  }
};

SaveGameContent largeSaveGame(int32_t score) {
  SaveGameContent content;
  content.player.position = Float3(1234.5f, 20, -987.25f);
  content.player.heading = 45;
  content.player.pitch = -10;
  content.player.mvtType = 2;
  for (int i = 0; i < nbSaveGameVars; ++i)
    content.vars.setGlobalVar("coin_collected_" + std::to_string(i), i % 3);
  content.vars.setGlobalVar("score", score);
  return content;
}

bool savesGameAs(const std::vector<unsigned char> &fileBytes, const SaveGameContent &expected) {
  SaveGamePlayer player;
  GlobalVarTable vars;
  std::string text(fileBytes.begin(), fileBytes.end());
  return parseSaveGame(text, player, vars) && vars.vars == expected.vars.vars &&
         player.position.x() == expected.player.position.x() &&
         player.mvtType == expected.player.mvtType;
}

TEST_F(SaveKillTest, KilledSaveGameLeavesTheOldOrTheNewSave) {
  const SaveGameContent contentA = largeSaveGame(10), contentB = largeSaveGame(11);
  const std::vector<unsigned char> a = contentA.bytes(), b = contentB.bytes();
  ASSERT_GT(a.size(), 2000000u);
  ASSERT_NE(a, b);
  ASSERT_TRUE(savesGameAs(a, contentA));
  ASSERT_TRUE(savesGameAs(b, contentB));

  // The bytes are built before the fork: the kills fall in the file's part
  // of the save.
  const std::string textA(a.begin(), a.end()), textB(b.begin(), b.end());
  const std::string *next = &textB;
  killSavesRepeatedly(
      "quicksave.sav", a, b, [&](bool isDiskA) { next = isDiskA ? &textB : &textA; },
      [&next]() { writeFileAtomically("quicksave.sav", *next); });
  std::vector<unsigned char> left = fileBytes("quicksave.sav");
  EXPECT_TRUE(savesGameAs(left, left == a ? contentA : contentB));
  ASSERT_TRUE(writeFileAtomically("quicksave.sav", std::string(a.begin(), a.end())));
  EXPECT_TRUE(leftovers("quicksave.sav").empty());
}

// A save-game beyond the process's file size limit fails: the old file stays
// byte for byte and no half-written file is left.
TEST_F(SaveKillTest, SaveGameBeyondTheFileSizeLimitKeepsTheOldSave) {
  const std::vector<unsigned char> small = largeSaveGame(1).bytes();
  SaveGameContent oldContent;
  oldContent.vars.setGlobalVar("score", 3);
  const std::vector<unsigned char> old = oldContent.bytes();
  writeWholeFile("quicksave.sav", old);
  int status = runChild(
      [&small]() {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = 100000;
        limit.rlim_max = 100000;
        setrlimit(RLIMIT_FSIZE, &limit);
        bool isWritten = writeFileAtomically("quicksave.sav", std::string(small.begin(), small.end()));
        _exit(isWritten ? 2 : 0);
      },
      nullptr);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save reported success";
  EXPECT_TRUE(fileBytes("quicksave.sav") == old) << "the old save-game was changed";
  EXPECT_TRUE(leftovers("quicksave.sav").empty());
}

}  // namespace
