// The game's frame work along two fixed camera paths: the real Game (device,
// script "world.lua", world, drawing) runs in a throw-away copy of the game
// folder whose "world.dat" is the game's own or the one given, with the frame
// budget's sleep off. The flight goes round an ellipse over the world, the
// camera looking along it; the ground path stands where the game starts, the
// game's own camera (pitch -15, distance 35) turning a full circle. Each path
// is drawn with today's drawing and with the reference drawing (the one
// before the speed-up), alternating in short blocks of frames so that the
// machine's other work weighs on both alike. Prints the start-up time, then
// per path and drawing the frame work time (from the end of one frame's
// pacing sleep to the next: input, update, script, drawing, buffer swap), the
// CPU time and what was drawn and built per frame, and the old / new ratios.
// Not part of the unit tests.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Camera.h"
#include "CubeZoneStaticShadows.h"
#include "DeviceManager.h"
#include "Game.h"
#include "IndexedWorld.h"
#include "KeyboardManager.h"
#include "Player.h"
#include "Scene3D.h"
#include "ScriptBudget.h"
#include "WaterDrawing.h"
#include "World.h"
#include "WorldIndexator.h"
#include "WorldRegion.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int width = 800;
  int height = 600;
  float viewDistance = -1.f;  // below 0: the world's own (1500)
  int nbFrames = 600;
  int nbWarmUpFrames = 30;  // at least 1
  std::string gameDir = CUBEWORLD_GAME_DIR;
  std::string worldFile;  // empty: the game folder's "world.dat"
  std::string landscapeFile;  // not empty: make a landscape world there and stop
  int landscapeRegions = 8;  // the landscape's regions per side: 8 or 32
  // The editor's generation options for the landscape; below 0: the
  // editor's own (50 random cubes at most, 2 cubes per sample, height x2).
  int randomCubes = -1;
  int heightmapAccuracy = -1;
  bool isFlightMeasured = true;
  bool isGroundMeasured = true;
  bool isOldDrawingMeasured = true;
  bool isNewDrawingMeasured = true;
  int blockFrames = 10;  // frames of one drawing before the other takes over
  bool isStartupOnly = false;
  bool isScriptTimed = true;  // --script-time-limit off: the script's clock unread
  bool isMultisampleKept = false;  // the window multisampled on a software renderer too
  bool isCreatorMode = false;  // --dev: the game in creator mode (file watch, overlays)
};

void usage() {
  std::puts(
      "flight_benchmark [--size WxH] [--view-distance D] [--frames N] [--warm-up N]\n"
      "                 [--game DIR] [--world FILE] [--path flight|ground|both]\n"
      "                 [--drawing old|new|both] [--block N] [--multisample] [--startup-only]\n"
      "                 [--make-landscape FILE] [--landscape-regions 8|32]\n"
      "                 [--random-cubes N] [--heightmap-accuracy 1|2|4|8]\n"
      "                 [--script-time-limit on|off] [--dev]\n"
      "  --path: the flight over the world, the camera turning where the game starts,\n"
      "  or both (default).\n"
      "  --drawing old: the reference drawing (sky first); new: today's; both (default):\n"
      "  the same frames both ways, alternating every --block frames (default 10).\n"
      "  --multisample: the window multisampled even on a software renderer.\n"
      "  --make-landscape: the editor's 8 x 8-region height-map landscape, with its\n"
      "  static shadows, saved to FILE from the game folder's default world, then\n"
      "  loaded again; each step timed.\n"
      "  --landscape-regions 32: the 32 x 32-region landscape instead.\n"
      "  --random-cubes N, --heightmap-accuracy N: the editor's options for it\n"
      "  (0 to 1000 random cubes at most per region; 1, 2, 4 or 8 cubes per sample).\n"
      "  --script-time-limit off: the script runs without its time limit (no clock\n"
      "  reads, engine functions called directly), to measure what the limit costs.\n"
      "  --dev: the game in creator mode, to measure what its watch and overlays cost.");
}

bool parseOptions(int argc, char **argv, Options &options) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    std::string value = hasValue ? argv[i + 1] : "";
    if (arg == "--startup-only") {
      options.isStartupOnly = true;
      continue;
    }
    if (arg == "--multisample") {
      options.isMultisampleKept = true;
      continue;
    }
    if (arg == "--dev") {
      options.isCreatorMode = true;
      continue;
    }
    if (!hasValue)
      return false;
    ++i;
    if (arg == "--size") {
      if (std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) != 2 ||
          options.width < 64 || options.height < 64)
        return false;
    } else if (arg == "--view-distance") {
      options.viewDistance = std::strtof(value.c_str(), NULL);
      if (!(options.viewDistance > 0.f))
        return false;
    } else if (arg == "--frames") {
      options.nbFrames = std::atoi(value.c_str());
      if (options.nbFrames < 2)
        return false;
    } else if (arg == "--warm-up") {
      options.nbWarmUpFrames = std::max(1, std::atoi(value.c_str()));
    } else if (arg == "--game") {
      options.gameDir = value;
    } else if (arg == "--world") {
      options.worldFile = fs::absolute(value).string();
    } else if (arg == "--make-landscape") {
      options.landscapeFile = fs::absolute(value).string();
    } else if (arg == "--landscape-regions") {
      options.landscapeRegions = std::atoi(value.c_str());
      if (options.landscapeRegions != 8 && options.landscapeRegions != 32)
        return false;
    } else if (arg == "--random-cubes") {
      options.randomCubes = std::atoi(value.c_str());
      if (options.randomCubes < 0 || options.randomCubes > 1000)
        return false;
    } else if (arg == "--heightmap-accuracy") {
      options.heightmapAccuracy = std::atoi(value.c_str());
      if (options.heightmapAccuracy != 1 && options.heightmapAccuracy != 2 &&
          options.heightmapAccuracy != 4 && options.heightmapAccuracy != 8)
        return false;
    } else if (arg == "--script-time-limit") {
      if (value != "on" && value != "off")
        return false;
      options.isScriptTimed = value == "on";
    } else if (arg == "--path") {
      options.isFlightMeasured = value == "flight" || value == "both";
      options.isGroundMeasured = value == "ground" || value == "both";
      if (!options.isFlightMeasured && !options.isGroundMeasured)
        return false;
    } else if (arg == "--drawing") {
      options.isOldDrawingMeasured = value == "old" || value == "both";
      options.isNewDrawingMeasured = value == "new" || value == "both";
      if (!options.isOldDrawingMeasured && !options.isNewDrawingMeasured)
        return false;
    } else if (arg == "--block") {
      options.blockFrames = std::atoi(value.c_str());
      if (options.blockFrames < 2)
        return false;
    } else {
      return false;
    }
  }
  return true;
}

// A copy of every entry of the game folder (not links: the script's paths
// may not lead out of its folder) and of the chosen "world.dat": the game
// writes what it writes there, never in the game folder.
fs::path makeWorkingFolder(const Options &options) {
  char pattern[] = "/tmp/flight_benchmark_XXXXXX";
  fs::path folder = mkdtemp(pattern);
  for (const fs::directory_entry &entry : fs::directory_iterator(options.gameDir)) {
    std::string name = entry.path().filename().string();
    if (name != "world.dat")
      fs::copy(entry.path(), folder / name, fs::copy_options::recursive);
  }
  fs::path world = options.worldFile.empty() ? fs::path(options.gameDir) / "world.dat"
                                             : fs::path(options.worldFile);
  fs::copy_file(world, folder / "world.dat");
  return folder;
}

double steadyMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double clockMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Milliseconds since the process started (the kernel's start time, to its
// clock tick of 10 ms).
double msSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Field 22, counted after the command name's closing parenthesis.
  size_t at = text.rfind(')');
  if (at == std::string::npos)
    return -1.0;
  const char *p = text.c_str() + at + 2;
  for (int field = 3; field < 22; ++field) {
    p = std::strchr(p, ' ');
    if (p == NULL)
      return -1.0;
    ++p;
  }
  double startTicks = std::strtod(p, NULL);
  return clockMs(CLOCK_BOOTTIME) - startTicks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The box of every zone of the world (x and z), and the highest zone top.
struct WorldExtent {
  Float3 low, high;
};

WorldExtent measureWorld() {
  const float inf = std::numeric_limits<float>::infinity();
  WorldExtent extent{Float3(inf, inf, inf), Float3(-inf, -inf, -inf)};
  const Int3 size = worldIndexator->tableRegionSize;
  for (int x = 0; x < size.x(); ++x)
    for (int y = 0; y < size.y(); ++y)
      for (int z = 0; z < size.z(); ++z)
        for (const CubeZone &zone : worldIndexator->getRegion(Int3(x, y, z))->zones)
          for (unsigned a = 0; a < 3; ++a) {
            extent.low[a] = std::min(extent.low[a], zone.center[a] - zone.size[a] / 2);
            extent.high[a] = std::max(extent.high[a], zone.center[a] + zone.size[a] / 2);
          }
  if (!(extent.low.x() <= extent.high.x()))
    extent = WorldExtent{Float3(-160, 0, -160), Float3(160, 0, 160)};
  return extent;
}

// Frame k of n: the player flies an ellipse over the middle of the world,
// 20 units above its highest cube, and the camera looks along the flight.
void placeOnFlight(World *world, const WorldExtent &extent, int k, int n) {
  const float pi = 3.14159265f;
  float angle = 2.f * pi * static_cast<float>(k) / static_cast<float>(n);
  float cx = (extent.low.x() + extent.high.x()) / 2, cz = (extent.low.z() + extent.high.z()) / 2;
  float rx = std::max(200.f, 0.35f * (extent.high.x() - extent.low.x()));
  float rz = std::max(200.f, 0.35f * (extent.high.z() - extent.low.z()));
  world->player->setPosition(
      Float3(cx + rx * std::cos(angle), extent.high.y() + 20.f, cz + rz * std::sin(angle)));
  float dx = -rx * std::sin(angle), dz = rz * std::cos(angle);
  scene3D->camera->setHeading(std::atan2(-dx, -dz) / pi * 180.f);
}

// The game's own camera ("world.lua" sets it at start).
const float gameCameraPitch = -15.f;
const float gameCameraDistance = 35.f;

// Frame k of n: the player stands where the game put it, the game's camera
// turned by a full circle over the n frames.
void placeOnGround(World *world, const Float3 &start, int k, int n) {
  world->player->setPosition(start);
  world->player->cameraDistance = gameCameraDistance;
  scene3D->camera->setPitch(gameCameraPitch);
  scene3D->camera->setHeading(360.f * static_cast<float>(k) / static_cast<float>(n));
}

double percentile(std::vector<double> sorted, double p) {
  if (sorted.empty())
    return 0.0;
  std::sort(sorted.begin(), sorted.end());
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::max<size_t>(rank, 1) - 1];
}

std::string loadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long statusKb(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::atol(line.c_str() + length + 1);
  return -1;
}

struct PathFigures {
  // The first frame after all geometry was dropped, which builds the view.
  double firstFrameMs = 0, firstFrameCpuMs = 0;
  int64_t firstFrameBuilds = 0;
  std::vector<double> workMs, threadCpuMs, processCpuMs;
  double regionsDrawn = 0, quadsDrawn = 0, builds = 0;
  int64_t maxBuilds = 0;
};

// Where frame k of n puts the player and the camera.
using Placement = std::function<void(int k, int n)>;

// Times the first frame after all geometry was dropped (its CPU time is the
// main thread's, where the geometry is built), then settles the view.
void timeFirstFrame(Game &game, const Options &options, const Placement &place,
                    PathFigures &figures) {
  worldIndexator->dropAllGeometry();
  place(0, options.nbFrames);
  // Without the rendering of the frame before.
  glFinish();
  int64_t builds = game.world->regionDrawing.nbMeshedOnMainThread;
  double start = steadyMs(), threadStart = clockMs(CLOCK_THREAD_CPUTIME_ID);
  game.frame();
  figures.firstFrameMs = steadyMs() - start;
  figures.firstFrameCpuMs = clockMs(CLOCK_THREAD_CPUTIME_ID) - threadStart;
  figures.firstFrameBuilds = game.world->regionDrawing.nbMeshedOnMainThread - builds;
  for (int k = 1; k < options.nbWarmUpFrames; ++k) {
    place(0, options.nbFrames);
    game.frame();
  }
}

// Frames first .. first + count - 1 of the path with one drawing. The first
// frame is not timed: its buffer swap still renders the frame before it,
// which may have been drawn the other way.
void flyBlock(Game &game, const Options &options, const Placement &place, int first, int count,
              PathFigures &figures) {
  place(first, options.nbFrames);
  game.frame();
  int64_t builds = game.world->regionDrawing.nbMeshedOnMainThread;
  double start = steadyMs(), threadStart = clockMs(CLOCK_THREAD_CPUTIME_ID),
         processStart = clockMs(CLOCK_PROCESS_CPUTIME_ID);
  for (int k = first; k < first + count; ++k) {
    place(k, options.nbFrames);
    game.frame();
    // The frame's work ends where the next frame's pacing sleep would end:
    // the work between two frame starts, the swap included.
    double end = steadyMs(), threadEnd = clockMs(CLOCK_THREAD_CPUTIME_ID),
           processEnd = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    figures.workMs.push_back(end - start);
    figures.threadCpuMs.push_back(threadEnd - threadStart);
    figures.processCpuMs.push_back(processEnd - processStart);
    start = end, threadStart = threadEnd, processStart = processEnd;
    figures.regionsDrawn += game.world->regionDrawing.nbRegionsDrawn;
    figures.quadsDrawn += static_cast<double>(game.world->regionDrawing.nbQuadsDrawn);
    int64_t built = game.world->regionDrawing.nbMeshedOnMainThread - builds;
    builds = game.world->regionDrawing.nbMeshedOnMainThread;
    figures.builds += static_cast<double>(built);
    figures.maxBuilds = std::max(figures.maxBuilds, built);
  }
}

// The whole path with the drawings asked for: block by block, each block
// drawn one way then the other (which goes first alternates too).
// The drawing before the speed-ups (cube groups and sky blended, the water
// drawn piece by piece) or today's.
void useReferenceDrawing(bool isUsed) {
  isReferenceDrawingUsed = isUsed;
  WaterDrawing::isDrawnPieceByPiece = isUsed;
}

void flyPath(Game &game, const Options &options, const Placement &place, PathFigures &old,
             PathFigures &today) {
  if (options.isOldDrawingMeasured) {
    useReferenceDrawing(true);
    timeFirstFrame(game, options, place, old);
  }
  if (options.isNewDrawingMeasured) {
    useReferenceDrawing(false);
    timeFirstFrame(game, options, place, today);
  }
  int blockIndex = 0;
  for (int first = 0; first < options.nbFrames; first += options.blockFrames, ++blockIndex) {
    int count = std::min(options.blockFrames, options.nbFrames - first);
    for (int turn = 0; turn < 2; ++turn) {
      bool isOld = (turn == 0) == (blockIndex % 2 == 0);
      if (isOld ? !options.isOldDrawingMeasured : !options.isNewDrawingMeasured)
        continue;
      useReferenceDrawing(isOld);
      flyBlock(game, options, place, first, count, isOld ? old : today);
    }
  }
  useReferenceDrawing(false);
  for (PathFigures *f : {&old, &today}) {
    double n = std::max<double>(1.0, static_cast<double>(f->workMs.size()));
    f->regionsDrawn /= n;
    f->quadsDrawn /= n;
    f->builds /= n;
  }
}

void printFigures(const std::string &name, const PathFigures &f) {
  const char *n = name.c_str();
  std::printf("%s: frame work ms median %.2f  p95 %.2f  p99 %.2f  max %.2f\n", n,
              percentile(f.workMs, 50), percentile(f.workMs, 95), percentile(f.workMs, 99),
              percentile(f.workMs, 100));
  std::printf("%s: CPU ms per frame, main thread median %.2f p99 %.2f; whole process median "
              "%.2f p99 %.2f\n",
              n, percentile(f.threadCpuMs, 50), percentile(f.threadCpuMs, 99),
              percentile(f.processCpuMs, 50), percentile(f.processCpuMs, 99));
  std::printf("%s: per frame %.1f regions drawn, %.0f quads drawn, %.3f region geometry builds "
              "(at most %lld in one frame)\n",
              n, f.regionsDrawn, f.quadsDrawn, f.builds, static_cast<long long>(f.maxBuilds));
  std::printf("%s: first frame from no geometry %.1f ms, main thread CPU %.1f ms, %lld region "
              "geometry builds\n",
              n, f.firstFrameMs, f.firstFrameCpuMs, static_cast<long long>(f.firstFrameBuilds));
}

void printRatios(const std::string &path, const PathFigures &old, const PathFigures &today) {
  auto ratio = [](const std::vector<double> &a, const std::vector<double> &b, double p) {
    return percentile(a, p) / percentile(b, p);
  };
  std::printf("%s old / new: median %.2f x, p95 %.2f x, p99 %.2f x; CPU median main thread "
              "%.2f x, whole process %.2f x\n",
              path.c_str(), ratio(old.workMs, today.workMs, 50), ratio(old.workMs, today.workMs, 95),
              ratio(old.workMs, today.workMs, 99), ratio(old.threadCpuMs, today.threadCpuMs, 50),
              ratio(old.processCpuMs, today.processCpuMs, 50));
}

void measurePath(Game &game, const Options &options, const std::string &path,
                 const Placement &place) {
  PathFigures old, today;
  std::string loadBefore = loadAverage();
  flyPath(game, options, place, old, today);
  std::printf("================ %s: load average before %s, after %s; memory now %.0f MB, "
              "peak %.0f MB\n",
              path.c_str(), loadBefore.c_str(), loadAverage().c_str(), statusKb("VmRSS") / 1024.0,
              statusKb("VmHWM") / 1024.0);
  if (options.isOldDrawingMeasured)
    printFigures(path + " old", old);
  if (options.isNewDrawingMeasured)
    printFigures(path + " new", today);
  if (options.isOldDrawingMeasured && options.isNewDrawingMeasured)
    printRatios(path, old, today);
  std::fflush(stdout);
}

// In walk mode the player falls from where the game put it; it stands once
// on the ground (at most 300 frames).
Float3 landPlayer(Game &game) {
  for (int k = 0; k < 300 && !game.world->player->isOnGround; ++k)
    game.frame();
  if (!game.world->player->isOnGround) {
    std::puts("The player never landed: is the game still on its title?");
    std::exit(1);
  }
  return game.world->player->getPosition();
}

// Runs one step of the landscape and prints its wall and CPU time, the
// memory after it and the load average around it.
void timeStep(const char *name, const std::function<void()> &step) {
  std::string loadBefore = loadAverage();
  double start = steadyMs(), cpuStart = clockMs(CLOCK_PROCESS_CPUTIME_ID);
  step();
  double wall = steadyMs() - start, cpu = clockMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
  std::printf("Landscape %s: %.3f s, CPU %.3f s (all threads); memory now %.0f MB, peak %.0f MB; "
              "load average before %s, after %s\n",
              name, wall / 1e3, cpu / 1e3, statusKb("VmRSS") / 1024.0,
              statusKb("VmHWM") / 1024.0, loadBefore.c_str(), loadAverage().c_str());
  std::fflush(stdout);
}

// The editor's height-map landscape of n x n regions at the cursor's start
// place, as its menu entry makes it (F2 + "g" for 8), then the shadows of
// every region (F2 + "h"), each one editor step as a key or menu entry is;
// saved with "s" and loaded again with "l", as the user would.
void makeLandscape(Game &game, const fs::path &folder, const Options &options) {
  Editor3D &editor = game.world->editor;
  const int n = options.landscapeRegions;
  if (options.randomCubes >= 0)
    editor.worldGeneration.nbRandomCubes = options.randomCubes;
  if (options.heightmapAccuracy > 0)
    editor.worldGeneration.heightmapAccuracy = options.heightmapAccuracy;
  std::printf("Landscape options: at most %d random cubes per region, %d cubes per height "
              "sample, height factor %d\n",
              editor.worldGeneration.nbRandomCubes, editor.worldGeneration.heightmapAccuracy,
              editor.worldGeneration.heightFactor);
  bool isGenerated = false;
  timeStep("generation", [&]() {
    editor.history.begin();
    isGenerated = editor.generateFromHeightmap(n);
    editor.history.end();
  });
  if (!isGenerated) {
    std::puts("The height map \"world_heightmap.png\" is missing or refused.");
    std::exit(1);
  }
  Int3 size = worldIndexator->tableRegionSize;
  std::printf("Landscape of %d x %d regions: table of %d x %d x %d regions\n", n, n, size.x(),
              size.y(), size.z());
  timeStep("shadows", [&]() {
    editor.history.begin();
    editor.computeShadows(true);
    editor.history.end();
  });
  timeStep("save", [&]() { editor.saveWorldFile(); });
  std::printf("Landscape file: %lld bytes\n",
              static_cast<long long>(fs::file_size(folder / "world.dat")));
  timeStep("load", [&]() { editor.loadWorldFile(); });
  fs::copy_file(folder / "world.dat", options.landscapeFile, fs::copy_options::overwrite_existing);
  std::printf("Landscape world saved to %s\n", options.landscapeFile.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  double mainStart = steadyMs();
  Options options;
  if (!parseOptions(argc, argv, options)) {
    usage();
    return 2;
  }
  fs::path folder = makeWorkingFolder(options);
  fs::current_path(folder);
  if (!options.isScriptTimed)
    scriptLimits.callbackMicroseconds = 0;
  isSoftwareMultisamplingKept = options.isMultisampleKept;
  {
    Game game(argv[0], false, options.isCreatorMode);
    // The first frame draws the title picture; it is shown by the next
    // frame's swap, which glFinish stands in for.
    game.frame();
    glFinish();
    double sinceProcessStart = msSinceProcessStart();
    double sinceMain = steadyMs() - mainStart;
    std::printf("Start-up to the first frame: %.0f ms since the process started, %.0f ms since "
                "main; CPU time %.0f ms (all threads)\n",
                sinceProcessStart, sinceMain, clockMs(CLOCK_PROCESS_CPUTIME_ID));
    if (!options.landscapeFile.empty())
      makeLandscape(game, folder, options);
    if (options.isStartupOnly || !options.landscapeFile.empty()) {
      fs::current_path("/");
      fs::remove_all(folder);
      std::fflush(stdout);
      std::_Exit(0);
    }

    isFramePacingEnabled = false;
    if (options.width != windowSize.x() || options.height != windowSize.y())
      glutReshapeWindow(options.width, options.height);
    if (options.viewDistance > 0.f)
      game.world->viewDistance = options.viewDistance;
    // Past the title (the space bar held for one frame), then the player
    // lands where the game starts and stays where the paths put it.
    // The key goes through the keyboard's own path: each frame shows the
    // held keys anew, so a key written straight into isKeyDown is lost.
    keyboardManager->onCharacterDown(' ');
    game.frame();
    keyboardManager->onCharacterUp(' ');
    Float3 start = landPlayer(game);
    game.world->player->setMvtType(MVT_TYPE_NONE);
    game.frame();
    WorldExtent extent = measureWorld();
    std::printf("Paths: %d frames each at %d x %d, view distance %.0f, blocks of %d frames; world "
                "from (%.0f, %.0f, %.0f) to (%.0f, %.0f, %.0f); ground at (%.1f, %.1f, %.1f)\n",
                options.nbFrames, windowSize.x(), windowSize.y(), game.world->viewDistance,
                options.blockFrames, extent.low.x(), extent.low.y(), extent.low.z(),
                extent.high.x(), extent.high.y(), extent.high.z(), start.x(), start.y(),
                start.z());

    GLint nbSamples = 0;
    glGetIntegerv(GL_SAMPLES, &nbSamples);
    std::printf("Renderer: %s, %d samples per pixel\n",
                reinterpret_cast<const char *>(glGetString(GL_RENDERER)), nbSamples);
    World *world = game.world;
    if (options.isGroundMeasured)
      measurePath(game, options, "ground",
                  [&](int k, int n) { placeOnGround(world, start, k, n); });
    if (options.isFlightMeasured)
      measurePath(game, options, "flight",
                  [&](int k, int n) { placeOnFlight(world, extent, k, n); });
    game.isRunning = false;
  }
  fs::current_path("/");
  fs::remove_all(folder);
  return 0;
}
