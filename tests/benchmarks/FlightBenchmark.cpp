// The game's frame work along fixed camera paths: the real Game (device,
// script "world.lua", world, drawing) runs in a throw-away copy of the game
// folder whose "world.dat" is the game's own or the one given, with the frame
// budget's sleep off. The flight goes round an ellipse over the world, the
// camera looking along it; the crossing flies straight across the world's
// middle at a set speed; the ground path stands where the game starts, the
// game's own camera (pitch -15, distance 35) turning a full circle. Each path
// is drawn in the ways asked for (today's drawing or the reference drawing
// before the speed-up; regions meshed on worker threads ahead of the view,
// as the game does, or each on the main thread when first drawn, as before),
// alternating in blocks of frames so that the machine's other work weighs on
// all alike. Prints the start-up time, then per path and way the frame work
// time (from the end of one frame's pacing sleep to the next: input, update,
// script, drawing, buffer swap), the CPU time of the main thread, of the mesh
// workers and of the whole process, what was drawn and meshed per frame, and
// the ratios of the first way to the second. It can also write a rolling
// landscape of 32 x 32 regions with stone pillars. Not part of the unit
// tests.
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
#include <map>
#include <string>
#include <vector>

#include "Camera.h"
#include "CubeType.h"
#include "CubeZoneStaticShadows.h"
#include "DeviceManager.h"
#include "Game.h"
#include "IndexedWorld.h"
#include "KeyboardManager.h"
#include "Player.h"
#include "RegionDrawing.h"
#include "Scene3D.h"
#include "ScriptBudget.h"
#include "ScriptContext.h"
#include "WaterDrawing.h"
#include "WindowScreenshot.h"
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
  std::string worldFile;      // empty: the game folder's "world.dat"
  std::string landscapeFile;  // not empty: make a landscape world there and stop
  int landscapeRegions = 8;   // the landscape's regions per side: 8 or 32
  // The editor's generation options for the landscape; below 0: the
  // editor's own (50 random cubes at most, 2 cubes per sample, height x2).
  int randomCubes = -1;
  int heightmapAccuracy = -1;
  std::string rollingFile;     // not empty: write the rolling landscape there and stop
  std::string picturesFolder;  // not empty: each path's first frame each way saved there
  bool isFlightMeasured = true;
  bool isGroundMeasured = true;
  bool isCrossingMeasured = false;
  float crossingSpeed = 20.f;  // world units a frame
  // The drawings compared: "old" (the reference drawing, before the
  // speed-ups), "new" (today's), "depth-first" (today's with the opaque
  // faces' depths drawn first, nearest region first), "nearest" (today's
  // with every texture sampled at its nearest texel), "unsmoothed" (today's
  // with point, line and polygon smoothing turned off), and today's with a
  // part left out, to measure what it costs: "no-sky", "no-water",
  // "no-overlays" (the shadow overlays), or today's at a render scale below
  // 1: "scale-0.75", "scale-0.5"; "nearest-first": today's with the opaque
  // regions' faces drawn nearest region first, not in the walk's order;
  // "nearest-first+scale-0.5": both.
  std::vector<std::string> drawings = {"old", "new"};
  // Regions meshed on the main thread when first drawn (as before the
  // workers), and on the workers ahead of the view (the game's way).
  bool isMainMeshingMeasured = false;
  bool isWorkerMeshingMeasured = true;
  int blockFrames = 10;  // frames of one way before the other takes over
  int nbLaps = 1;        // times each path is gone through
  bool isStartupOnly = false;
  bool isScriptTimed = true;       // --script-time-limit off: the script's clock unread
  bool isMultisampleKept = false;  // the window multisampled on a software renderer too
  bool isCreatorMode = false;      // --dev: the game in creator mode (file watch, overlays)
};

void usage() {
  std::puts(
      "flight_benchmark [--size WxH] [--view-distance D] [--frames N] [--warm-up N]\n"
      "                 [--game DIR] [--world FILE] [--path "
      "flight|ground|both|crossing|flights|all]\n"
      "                 [--speed U] [--drawing old|new|depth-first|nearest|unsmoothed|no-sky|\n"
      "                            no-water|no-overlays|scale-0.75|scale-0.5|nearest-first|\n"
      "                            nearest-first+scale-0.5|both|levers|filtering|\n"
      "                            smoothing|parts|scales|order|options]\n"
      "                 [--meshing main|workers|both]\n"
      "                 [--block N] [--laps N] [--multisample] [--startup-only]\n"
      "                 [--make-landscape FILE] [--landscape-regions 8|32] [--make-rolling FILE]\n"
      "                 [--random-cubes N] [--heightmap-accuracy 1|2|4|8]\n"
      "                 [--script-time-limit on|off] [--pictures DIR] [--dev]\n"
      "  --path: the flight over the world, the camera turning where the game starts,\n"
      "  or both (default); crossing: straight across the world's middle at --speed\n"
      "  units a frame (default 20), there and back; flights: flight and crossing\n"
      "  (for a world where the player may not land); all: the three.\n"
      "  --drawing old: the reference drawing (sky first); new: today's; both (default):\n"
      "  the same frames both ways, alternating every --block frames (default 10);\n"
      "  depth-first: today's with the faces' depths drawn first; levers: new and\n"
      "  depth-first; nearest: today's with every texture sampled at its nearest\n"
      "  texel (no filtering); filtering: new and nearest; unsmoothed: today's with\n"
      "  point, line and polygon smoothing off; smoothing: new and unsmoothed;\n"
      "  no-sky, no-water, no-overlays: today's without the sky, the water or the\n"
      "  shadow overlays; parts: new and the three; scale-0.75, scale-0.5: today's\n"
      "  3D world drawn at that render scale and stretched over the window; scales:\n"
      "  new and the two; nearest-first: today's with opaque regions drawn nearest\n"
      "  first instead of in the walk's order; order: new and nearest-first;\n"
      "  nearest-first+scale-0.5: both; options: new, nearest-first, scale-0.5 and\n"
      "  both.\n"
      "  --meshing main: regions meshed on the main thread when first drawn (before\n"
      "  the workers); workers (default): as the game does; both: alternating.\n"
      "  --laps N: each path N times, which way goes first alternating per block.\n"
      "  --make-rolling: a rolling landscape of 32 x 32 regions with 60 stone\n"
      "  pillars a region, saved to FILE from the game folder's cube types.\n"
      "  --multisample: the window multisampled even on a software renderer.\n"
      "  --make-landscape: the editor's 8 x 8-region height-map landscape, with its\n"
      "  static shadows, saved to FILE from the game folder's default world, then\n"
      "  loaded again; each step timed.\n"
      "  --landscape-regions 32: the 32 x 32-region landscape instead.\n"
      "  --random-cubes N, --heightmap-accuracy N: the editor's options for it\n"
      "  (0 to 1000 random cubes at most per region; 1, 2, 4 or 8 cubes per sample).\n"
      "  --pictures DIR: each path's first frame drawn each way saved as\n"
      "  DIR/PATH-WAY.png, to see what a way changes.\n"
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
    } else if (arg == "--pictures") {
      options.picturesFolder = fs::absolute(value).string();
    } else if (arg == "--make-rolling") {
      options.rollingFile = fs::absolute(value).string();
    } else if (arg == "--speed") {
      options.crossingSpeed = std::strtof(value.c_str(), NULL);
      if (!(options.crossingSpeed > 0.f))
        return false;
    } else if (arg == "--laps") {
      options.nbLaps = std::atoi(value.c_str());
      if (options.nbLaps < 1)
        return false;
    } else if (arg == "--meshing") {
      options.isMainMeshingMeasured = value == "main" || value == "both";
      options.isWorkerMeshingMeasured = value == "workers" || value == "both";
      if (!options.isMainMeshingMeasured && !options.isWorkerMeshingMeasured)
        return false;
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
      options.isFlightMeasured =
          value == "flight" || value == "both" || value == "flights" || value == "all";
      options.isGroundMeasured = value == "ground" || value == "both" || value == "all";
      options.isCrossingMeasured = value == "crossing" || value == "flights" || value == "all";
      if (!options.isFlightMeasured && !options.isGroundMeasured && !options.isCrossingMeasured)
        return false;
    } else if (arg == "--drawing") {
      if (value == "both")
        options.drawings = {"old", "new"};
      else if (value == "levers")
        options.drawings = {"new", "depth-first"};
      else if (value == "filtering")
        options.drawings = {"new", "nearest"};
      else if (value == "smoothing")
        options.drawings = {"new", "unsmoothed"};
      else if (value == "order")
        options.drawings = {"new", "nearest-first"};
      else if (value == "options")
        options.drawings = {"new", "nearest-first", "scale-0.5", "nearest-first+scale-0.5"};
      else if (value == "scales")
        options.drawings = {"new", "scale-0.75", "scale-0.5"};
      else if (value == "parts")
        options.drawings = {"new", "no-sky", "no-water", "no-overlays"};
      else if (value == "old" || value == "new" || value == "depth-first" || value == "nearest" ||
               value == "unsmoothed" || value == "no-sky" || value == "no-water" ||
               value == "no-overlays" || value == "scale-0.75" || value == "scale-0.5" ||
               value == "nearest-first" || value == "nearest-first+scale-0.5")
        options.drawings = {value};
      else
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

// The game's own camera ("world.lua" sets it at start). Every path sets it,
// so that a path run alone sees what it sees after the others.
const float gameCameraPitch = -15.f;
const float gameCameraDistance = 35.f;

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
  world->player->cameraDistance = gameCameraDistance;
  scene3D->camera->setPitch(gameCameraPitch);
  scene3D->camera->setHeading(std::atan2(-dx, -dz) / pi * 180.f);
}

// Frame k: the player flies straight along x through the middle of the
// world at speed units a frame, 20 units above its highest cube, and turns
// back at the far side; the camera looks along the flight.
void placeOnCrossing(World *world, const WorldExtent &extent, float speed, int k) {
  const float margin = 160.f;
  float low = extent.low.x() + margin, high = std::max(low, extent.high.x() - margin);
  float length = std::max(1.f, high - low);
  float travelled = std::fmod(speed * static_cast<float>(k), 2.f * length);
  bool isGoingBack = travelled > length;
  float x = isGoingBack ? high - (travelled - length) : low + travelled;
  float z = (extent.low.z() + extent.high.z()) / 2;
  world->player->setPosition(Float3(x, extent.high.y() + 20.f, z));
  world->player->cameraDistance = gameCameraDistance;
  scene3D->camera->setPitch(gameCameraPitch);
  scene3D->camera->setHeading(isGoingBack ? 90.f : -90.f);
}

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
  std::vector<double> workMs, threadCpuMs, processCpuMs, workerCpuMs;
  // Region meshes per frame: made on the main thread, and made by the
  // workers and uploaded.
  std::vector<double> mainMeshes, workerUploads;
  double regionsDrawn = 0, quadsDrawn = 0, waits = 0;
};

// One way of drawing the frames: the reference drawing, today's, or today's
// with the faces' depths drawn first; regions meshed on the main thread when
// first drawn or on the workers.
struct Way {
  std::string name;
  std::string drawing;
  bool isMeshedOnWorkers;
  PathFigures figures;
};

std::vector<Way> waysOf(const Options &options) {
  std::vector<Way> ways;
  bool isDrawingCompared = options.drawings.size() > 1;
  bool isMeshingCompared = options.isMainMeshingMeasured && options.isWorkerMeshingMeasured;
  for (const std::string &drawing : options.drawings)
    for (int meshing = 0; meshing < 2; ++meshing) {
      bool isMain = meshing == 0;
      if (isMain ? !options.isMainMeshingMeasured : !options.isWorkerMeshingMeasured)
        continue;
      std::string name;
      if (isDrawingCompared || !isMeshingCompared)
        name = drawing;
      if (isMeshingCompared)
        name +=
            std::string(name.empty() ? "" : ", ") + (isMain ? "main-thread meshing" : "workers");
      ways.push_back(Way{name, drawing, !isMain, PathFigures()});
    }
  return ways;
}

// Where frame k of n puts the player and the camera.
using Placement = std::function<void(int k, int n)>;

// Every texture sampled at its nearest texel, or as it was made. Textures
// are made as regions come into view, so each switch looks at every name;
// the filters they were made with are kept from the switch to nearest texels
// to the switch back (a texture made in between has its own).
void useNearestTexels(bool isNearest) {
  static std::map<GLuint, std::pair<GLint, GLint>> madeFilters;  // min, mag
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  for (GLuint name = 1; name < 65536; ++name) {
    auto made = madeFilters.find(name);
    if (!glIsTexture(name) || (!isNearest && made == madeFilters.end()))
      continue;
    glBindTexture(GL_TEXTURE_2D, name);
    GLint minFilter = 0, magFilter = 0;
    if (isNearest) {
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
      glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
      madeFilters[name] = std::make_pair(minFilter, magFilter);
      // The same mipmap level chosen, its nearest texel read.
      bool hasMipmaps = minFilter != GL_LINEAR && minFilter != GL_NEAREST;
      minFilter = hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
      magFilter = GL_NEAREST;
    } else {
      minFilter = made->second.first;
      magFilter = made->second.second;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  }
  if (!isNearest)
    madeFilters.clear();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

// The drawing before the speed-ups (cube groups and sky blended, the water
// drawn piece by piece), today's, today's with the faces' depths drawn
// first, or today's with nearest texels; the regions meshed on the main
// thread when first drawn with none kept out of view (before the workers),
// or as the game does.
void useWay(Game &game, const Way &way) {
  isReferenceDrawingUsed = way.drawing == "old";
  WaterDrawing::isDrawnPieceByPiece = way.drawing == "old";
  RegionDrawing &drawing = game.world->regionDrawing;
  drawing.isDepthPassFirst = way.drawing == "depth-first";
  static bool isNearestUsed = false;
  if (isNearestUsed || way.drawing == "nearest") {
    isNearestUsed = way.drawing == "nearest";
    useNearestTexels(isNearestUsed);
  }
  game.world->isSkyDrawn = way.drawing != "no-sky";
  auto isPart = [&way](const char *part) { return way.drawing.find(part) != std::string::npos; };
  renderScale = isPart("scale-0.75") ? 0.75f : isPart("scale-0.5") ? 0.5f : 1.f;
  drawing.isNearestFirst = isPart("nearest-first");
  drawing.areOverlaysDrawn = way.drawing != "no-overlays";
  static bool isWaterLeftOut = false;
  if (isWaterLeftOut || way.drawing == "no-water") {
    isWaterLeftOut = way.drawing == "no-water";
    scriptContext.isWaterEnabled = !isWaterLeftOut;
  }
  for (GLenum smoothing : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH}) {
    if (way.drawing == "unsmoothed")
      glDisable(smoothing);
    else
      glEnable(smoothing);
  }
  int nbWorkers = way.isMeshedOnWorkers ? RegionDrawing::defaultMeshWorkers() : 0;
  if (drawing.nbMeshWorkers() != nbWorkers)
    drawing.setMeshWorkers(nbWorkers);
  drawing.keptBytesBudget = way.isMeshedOnWorkers ? World::keptRegionBytes : 0;
}

// Times the first frame after all geometry was dropped (its CPU time is the
// main thread's, where the geometry in view is built), then settles the view.
void timeFirstFrame(Game &game, const Options &options, const Placement &place,
                    PathFigures &figures) {
  worldIndexator->dropAllGeometry();
  place(0, options.nbFrames);
  // Without the rendering of the frame before.
  glFinish();
  const RegionDrawing &drawing = game.world->regionDrawing;
  int64_t builds = drawing.nbMeshedOnMainThread;
  double start = steadyMs(), threadStart = clockMs(CLOCK_THREAD_CPUTIME_ID);
  game.frame();
  figures.firstFrameMs = steadyMs() - start;
  figures.firstFrameCpuMs = clockMs(CLOCK_THREAD_CPUTIME_ID) - threadStart;
  figures.firstFrameBuilds = drawing.nbMeshedOnMainThread - builds;
  for (int k = 1; k < options.nbWarmUpFrames; ++k) {
    place(0, options.nbFrames);
    game.frame();
  }
}

// One timed frame, apart so that an instruction count can be taken of the
// timed frames alone (valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*timedFrame*').
__attribute__((noinline)) void timedFrame(Game &game) {
  game.frame();
}

// Frames first .. first + count - 1 of the path one way. The first frame is
// not timed: its buffer swap still renders the frame before it, which may
// have been drawn the other way.
void flyBlock(Game &game, const Options &options, const Placement &place, int first, int count,
              PathFigures &figures) {
  const RegionDrawing &drawing = game.world->regionDrawing;
  place(first, options.nbFrames);
  game.frame();
  int64_t mainMeshes = drawing.nbMeshedOnMainThread;
  int64_t uploads = drawing.nbWorkerMeshesUploaded;
  int64_t waits = drawing.nbWaitsForWorkers;
  double workerCpu = static_cast<double>(drawing.workerCpuMicroseconds()) / 1e3;
  double start = steadyMs(), threadStart = clockMs(CLOCK_THREAD_CPUTIME_ID),
         processStart = clockMs(CLOCK_PROCESS_CPUTIME_ID);
  for (int k = first; k < first + count; ++k) {
    place(k, options.nbFrames);
    timedFrame(game);
    // The frame's work ends where the next frame's pacing sleep would end:
    // the work between two frame starts, the swap included.
    double end = steadyMs(), threadEnd = clockMs(CLOCK_THREAD_CPUTIME_ID),
           processEnd = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    double workerCpuEnd = static_cast<double>(drawing.workerCpuMicroseconds()) / 1e3;
    figures.workMs.push_back(end - start);
    figures.threadCpuMs.push_back(threadEnd - threadStart);
    figures.processCpuMs.push_back(processEnd - processStart);
    figures.workerCpuMs.push_back(workerCpuEnd - workerCpu);
    start = end, threadStart = threadEnd, processStart = processEnd, workerCpu = workerCpuEnd;
    figures.regionsDrawn += drawing.nbRegionsDrawn;
    figures.quadsDrawn += static_cast<double>(drawing.nbQuadsDrawn);
    figures.mainMeshes.push_back(static_cast<double>(drawing.nbMeshedOnMainThread - mainMeshes));
    figures.workerUploads.push_back(static_cast<double>(drawing.nbWorkerMeshesUploaded - uploads));
    figures.waits += static_cast<double>(drawing.nbWaitsForWorkers - waits);
    mainMeshes = drawing.nbMeshedOnMainThread;
    uploads = drawing.nbWorkerMeshesUploaded;
    waits = drawing.nbWaitsForWorkers;
  }
}

// The whole path the ways asked for, lap after lap: block by block, each
// block drawn every way in turn (which goes first turns with the blocks).
void flyPath(Game &game, const Options &options, const Placement &place, std::vector<Way> &ways) {
  for (Way &way : ways) {
    useWay(game, way);
    timeFirstFrame(game, options, place, way.figures);
  }
  int blockIndex = 0;
  for (int lap = 0; lap < options.nbLaps; ++lap)
    for (int first = 0; first < options.nbFrames; first += options.blockFrames, ++blockIndex) {
      int count = std::min(options.blockFrames, options.nbFrames - first);
      for (size_t turn = 0; turn < ways.size(); ++turn) {
        Way &way = ways[(turn + static_cast<size_t>(blockIndex)) % ways.size()];
        useWay(game, way);
        flyBlock(game, options, place, first, count, way.figures);
      }
    }
  useWay(game, Way{"", "new", true, PathFigures()});
  for (Way &way : ways) {
    double n = std::max<double>(1.0, static_cast<double>(way.figures.workMs.size()));
    way.figures.regionsDrawn /= n;
    way.figures.quadsDrawn /= n;
    way.figures.waits /= n;
  }
}

double mean(const std::vector<double> &values) {
  double sum = 0;
  for (double v : values)
    sum += v;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

void printFigures(const std::string &name, const PathFigures &f) {
  const char *n = name.c_str();
  std::printf("%s: frame work ms median %.2f  p95 %.2f  p99 %.2f  max %.2f\n", n,
              percentile(f.workMs, 50), percentile(f.workMs, 95), percentile(f.workMs, 99),
              percentile(f.workMs, 100));
  std::printf(
      "%s: CPU ms per frame, main thread median %.2f p99 %.2f; mesh workers mean %.2f "
      "p99 %.2f; whole process median %.2f p99 %.2f\n",
      n, percentile(f.threadCpuMs, 50), percentile(f.threadCpuMs, 99), mean(f.workerCpuMs),
      percentile(f.workerCpuMs, 99), percentile(f.processCpuMs, 50),
      percentile(f.processCpuMs, 99));
  std::printf(
      "%s: per frame %.1f regions drawn, %.0f quads drawn; region meshes made on the main "
      "thread %.3f (at most %.0f in one frame), made by the workers and uploaded %.3f (at "
      "most %.0f), waits for a worker %.3f\n",
      n, f.regionsDrawn, f.quadsDrawn, mean(f.mainMeshes), percentile(f.mainMeshes, 100),
      mean(f.workerUploads), percentile(f.workerUploads, 100), f.waits);
  std::printf(
      "%s: first frame from no geometry %.1f ms, main thread CPU %.1f ms, %lld region "
      "meshes made on the main thread\n",
      n, f.firstFrameMs, f.firstFrameCpuMs, static_cast<long long>(f.firstFrameBuilds));
}

void printRatios(const std::string &path, const Way &first, const Way &second) {
  auto ratio = [](const std::vector<double> &a, const std::vector<double> &b, double p) {
    return percentile(a, p) / percentile(b, p);
  };
  const PathFigures &a = first.figures, &b = second.figures;
  std::printf(
      "%s %s / %s: median %.2f x, p95 %.2f x, p99 %.2f x; CPU median main thread "
      "%.2f x, p99 %.2f x, whole process %.2f x\n",
      path.c_str(), first.name.c_str(), second.name.c_str(), ratio(a.workMs, b.workMs, 50),
      ratio(a.workMs, b.workMs, 95), ratio(a.workMs, b.workMs, 99),
      ratio(a.threadCpuMs, b.threadCpuMs, 50), ratio(a.threadCpuMs, b.threadCpuMs, 99),
      ratio(a.processCpuMs, b.processCpuMs, 50));
}

// The first frame of the path drawn each way, saved as PATH-WAY.png in
// the pictures folder: the game's own screenshot of the frame, taken before
// it is shown, moved there from the working folder.
void savePictures(Game &game, const Options &options, const std::string &path,
                  const Placement &place, const std::vector<Way> &ways) {
  for (const Way &way : ways) {
    useWay(game, way);
    place(0, options.nbFrames);
    game.frame();
    WindowScreenshot::request();
    game.frame();
    std::string name = way.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ' ' || c == ','; }, '-');
    fs::path picture = fs::path(options.picturesFolder) / (path + "-" + name + ".png");
    bool isSaved = false;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(WindowScreenshot::folder, error))
      isSaved = fs::copy_file(entry.path(), picture, fs::copy_options::overwrite_existing, error);
    fs::remove_all(WindowScreenshot::folder, error);
    std::printf("%s %s\n", isSaved ? "Picture saved:" : "Picture not saved:", picture.c_str());
  }
  useWay(game, Way{"", "new", true, PathFigures()});
}

void measurePath(Game &game, const Options &options, const std::string &path,
                 const Placement &place) {
  std::vector<Way> ways = waysOf(options);
  if (!options.picturesFolder.empty())
    savePictures(game, options, path, place, ways);
  std::string loadBefore = loadAverage();
  flyPath(game, options, place, ways);
  std::printf(
      "================ %s: load average before %s, after %s; memory now %.0f MB, "
      "peak %.0f MB; region buffers kept %.0f MB\n",
      path.c_str(), loadBefore.c_str(), loadAverage().c_str(), statusKb("VmRSS") / 1024.0,
      statusKb("VmHWM") / 1024.0,
      static_cast<double>(game.world->regionDrawing.keptBytes()) / 1048576.0);
  for (const Way &way : ways)
    printFigures(path + " " + way.name, way.figures);
  if (ways.size() == 2)
    printRatios(path, ways[0], ways[1]);
  std::fflush(stdout);
}

// In walk mode the player falls from where the game put it; it stands once
// on the ground (at most 300 frames).
// The ground path needs it; the flights go on from wherever the player is
// (in a world of the user's, it may start inside a cube and never land).
Float3 landPlayer(Game &game, bool isLandingNeeded) {
  for (int k = 0; k < 300 && !game.world->player->isOnGround; ++k)
    game.frame();
  if (!game.world->player->isOnGround) {
    std::puts("The player never landed: is the game still on its title?");
    if (isLandingNeeded)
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
  std::printf(
      "Landscape %s: %.3f s, CPU %.3f s (all threads); memory now %.0f MB, peak %.0f MB; "
      "load average before %s, after %s\n",
      name, wall / 1e3, cpu / 1e3, statusKb("VmRSS") / 1024.0, statusKb("VmHWM") / 1024.0,
      loadBefore.c_str(), loadAverage().c_str());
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
  std::printf(
      "Landscape options: at most %d random cubes per region, %d cubes per height "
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

// The index of the cube type whose top picture is named so, or 0.
int cubeTypeNamed(IndexedWorld &world, const std::string &topPicture) {
  for (int i = 0; i < world.getNbCubeType(); ++i)
    if (world.getCubeType(i)->textureNames[0] == topPicture)
      return i;
  return 0;
}

// Rolling ground of 32 x 32 regions (regions -16 to 15 on x and z) in
// columns of 2 x 2 cubes, 1 to 13 cubes high, and 60 stone pillars a region,
// 1 x 1 cube and 4 to 15 cubes above the ground; no shadows. Saved with "s"
// of the editor, as the user would.
void makeRollingLandscape(Game &game, const fs::path &folder, const Options &options) {
  IndexedWorld &world = game.world->indexedWorld;
  const int grass = cubeTypeNamed(world, "grass.png"), stone = cubeTypeNamed(world, "stone.png");
  auto groundCubes = [](int x, int z) {
    double h =
        6.0 + 3.0 * std::sin(x * 0.05) * std::cos(z * 0.04) + 2.5 * std::sin((x + z) * 0.013);
    return std::max(1, std::min(13, static_cast<int>(h)));
  };
  int64_t nbBoxes = 0;
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  timeStep("rolling generation", [&]() {
    world.clearAllRegions();
    for (int rx = -16; rx < 16; ++rx)
      for (int rz = -16; rz < 16; ++rz) {
        for (int cx = 0; cx < 32; cx += 2)
          for (int cz = 0; cz < 32; cz += 2) {
            int x = rx * 32 + cx, z = rz * 32 + cz;
            float h = static_cast<float>(groundCubes(x, z)) * 10.f;
            nbBoxes += world.addCubeZone(Float3(20, h, 20),
                                         Float3(x * 10.f + 10, h / 2, z * 10.f + 10), grass);
          }
        for (int k = 0; k < 60; ++k) {
          int x = rx * 32 + next(32), z = rz * 32 + next(32);
          float base = static_cast<float>(groundCubes(x & ~1, z & ~1)) * 10.f;
          float h = static_cast<float>(4 + next(12)) * 10.f;
          nbBoxes += world.addCubeZone(Float3(10, h, 10),
                                       Float3(x * 10.f + 5, base + h / 2, z * 10.f + 5), stone);
        }
      }
  });
  std::printf("Rolling landscape: %lld boxes\n", static_cast<long long>(nbBoxes));
  timeStep("save", [&]() { game.world->editor.saveWorldFile(); });
  std::printf("Rolling landscape file: %lld bytes\n",
              static_cast<long long>(fs::file_size(folder / "world.dat")));
  fs::copy_file(folder / "world.dat", options.rollingFile, fs::copy_options::overwrite_existing);
  std::printf("Rolling landscape saved to %s\n", options.rollingFile.c_str());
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
    std::printf(
        "Start-up to the first frame: %.0f ms since the process started, %.0f ms since "
        "main; CPU time %.0f ms (all threads)\n",
        sinceProcessStart, sinceMain, clockMs(CLOCK_PROCESS_CPUTIME_ID));
    if (!options.landscapeFile.empty())
      makeLandscape(game, folder, options);
    if (!options.rollingFile.empty())
      makeRollingLandscape(game, folder, options);
    if (options.isStartupOnly || !options.landscapeFile.empty() || !options.rollingFile.empty()) {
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
    Float3 start = landPlayer(game, options.isGroundMeasured);
    game.world->player->setMvtType(MVT_TYPE_NONE);
    game.frame();
    WorldExtent extent = measureWorld();
    std::printf(
        "Paths: %d frames each at %d x %d, view distance %.0f, blocks of %d frames; world "
        "from (%.0f, %.0f, %.0f) to (%.0f, %.0f, %.0f); ground at (%.1f, %.1f, %.1f)\n",
        options.nbFrames, windowSize.x(), windowSize.y(), game.world->viewDistance,
        options.blockFrames, extent.low.x(), extent.low.y(), extent.low.z(), extent.high.x(),
        extent.high.y(), extent.high.z(), start.x(), start.y(), start.z());

    GLint nbSamples = 0;
    glGetIntegerv(GL_SAMPLES, &nbSamples);
    std::printf(
        "Renderer: %s, %d samples per pixel; %d mesh workers, %.0f MB of region buffers "
        "kept out of view\n",
        reinterpret_cast<const char *>(glGetString(GL_RENDERER)), nbSamples,
        RegionDrawing::defaultMeshWorkers(),
        static_cast<double>(World::keptRegionBytes) / 1048576.0);
    World *world = game.world;
    if (options.isGroundMeasured)
      measurePath(game, options, "ground",
                  [&](int k, int n) { placeOnGround(world, start, k, n); });
    if (options.isFlightMeasured)
      measurePath(game, options, "flight",
                  [&](int k, int n) { placeOnFlight(world, extent, k, n); });
    if (options.isCrossingMeasured)
      measurePath(game, options, "crossing",
                  [&](int k, int) { placeOnCrossing(world, extent, options.crossingSpeed, k); });
    game.isRunning = false;
  }
  fs::current_path("/");
  fs::remove_all(folder);
  return 0;
}
