// The watch on the game's script and settings, by the kernel's
// notifications and by polling: a file written in place, one renamed over
// the script as editors save, a touch, a new settings file count; other
// files of the folder do not.
#include "ScriptFileWatch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "script/ScriptTestFolder.h"

namespace {

void write(const std::string &name, const std::string &text) {
  std::ofstream(name, std::ios::trunc) << text;
}

struct WatchCase {
  const char *what;
  std::function<void()> action;
  bool isChange;
};

// Whether the watch tells a change within a little more than its polling
// period.
bool isChangeSeen(ScriptFileWatch &watch) {
  auto end = std::chrono::steady_clock::now() +
             std::chrono::milliseconds(ScriptFileWatch::pollMilliseconds * 2 + 200);
  while (std::chrono::steady_clock::now() < end) {
    if (watch.hasChanged())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class ScriptFileWatchTest : public testing::TestWithParam<bool> {};

TEST_P(ScriptFileWatchTest, SavesOfTheScriptAndTheSettingsAreSeen) {
  ScriptTestFolder folder;
  write("world.lua", "-- first");
  write("notes.txt", "notes");
  ScriptFileWatch watch({"world.lua", "game.conf"}, GetParam());
  EXPECT_EQ(watch.isPolling(), GetParam());
  const WatchCase cases[] = {
      {"nothing done", [] {}, false},
      {"written in place", [] { write("world.lua", "-- second, longer"); }, true},
      {"a new file renamed over it",
       [] {
         write(".world.lua.swp", "-- third");
         std::rename(".world.lua.swp", "world.lua");
       },
       true},
      {"touched",
       [] {
         struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
         utimensat(AT_FDCWD, "world.lua", times, 0);
       },
       true},
      {"another file written", [] { write("notes.txt", "more notes"); }, false},
      {"the settings made", [] { write("game.conf", "libraries = math\n"); }, true},
      {"written again the same size", [] { write("world.lua", "-- 4th"); }, true},
  };
  for (const WatchCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Distinct modification times even on a coarse clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.action();
    EXPECT_EQ(isChangeSeen(watch), c.isChange);
    EXPECT_FALSE(watch.hasChanged()) << "told twice";
  }
}

INSTANTIATE_TEST_SUITE_P(NotificationsAndPolling, ScriptFileWatchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return info.param ? "polling" : "notifications";
                         });

}  // namespace
