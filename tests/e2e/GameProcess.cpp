// The harness runs Xvfb and the game with fork/exec, reads the console from
// files, finds and measures windows with Xlib, sends input with xdotool and
// reads screenshots from the server with Xlib (kept as PNG with libpng).
// GoogleTest comes before Xlib, whose None and Bool macros clash with it.
#include <gtest/gtest.h>

#include "GameProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

// environmentWith walks this list of the harness's own variables to build each child's
// environment.
extern char **environ;

namespace {

// The interval of every polling loop below; waitForScreenshot waits five of these (100 ms) between
// grabs, and waitForSize counts its waiting in these steps rather than reading the clock.
const int pollMs = 20;

// Gives the fallback only when the variable is unset; a variable set to an empty value yields an
// empty string.
std::string environmentValue(const char *name, const std::string &fallback) {
  const char *value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

// Reads the whole file on each call, so the wait loops rescan the console from its start every
// poll; a missing or unreadable file gives an empty string.
std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pointers aim into the strings' own buffers, so texts must stay alive and unchanged until
// exec; the trailing null ends the list as execve expects.
std::vector<char *> pointers(std::vector<std::string> &texts) {
  std::vector<char *> list;
  for (std::string &text : texts)
    list.push_back(&text[0]);
  list.push_back(nullptr);
  return list;
}

// The inherited environment with these names replaced or, for an empty value, removed.
std::vector<std::string> environmentWith(const std::map<std::string, std::string> &changes) {
  std::vector<std::string> result;
  // Inherited entries whose name is changed are dropped here and re-added below, in the map's
  // sorted order; e.g. changes {DISPLAY=":5", X=""} drop the inherited DISPLAY and X and append
  // only DISPLAY=:5.
  for (char **entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    // An entry without '=' takes its whole text as the name.
    std::string name = text.substr(0, text.find('='));
    if (changes.count(name) == 0)
      result.push_back(text);
  }
  for (const auto &change : changes)
    if (!change.second.empty())
      result.push_back(change.first + "=" + change.second);
  return result;
}

// Status of a finished child as a shell reports it.
int statusOf(int waitStatus) {
  // Matches a shell's $?: exit(3) gives 3, death by SIGKILL (9) gives 128 + 9 = 137; anything else
  // gives -1.
  if (WIFEXITED(waitStatus))
    return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus))
    return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Owns one display connection for one call and closes it on scope exit; display is null when the
// server cannot be reached, which every user checks first.
class XConnection {
 public:
  explicit XConnection(const std::string &name) : display(XOpenDisplay(name.c_str())) {}
  ~XConnection() {
    if (display != nullptr)
      XCloseDisplay(display);
  }
  XConnection(const XConnection &) = delete;
  XConnection &operator=(const XConnection &) = delete;
  Display *display;
};

}  // namespace

// Pixels are packed row by row, three bytes each; in an 800-wide shot, (10, 2) starts at (2 * 800
// + 10) * 3 = 4830; outside the picture the vector is empty.
std::vector<int> Screenshot::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height)
    return {};
  size_t offset = (static_cast<size_t>(y) * width + x) * 3;
  return {rgb[offset], rgb[offset + 1], rgb[offset + 2]};
}

int Screenshot::nbWhitePixels(int left, int top, int right, int bottom, int least) const {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      std::vector<int> p = at(x, y);
      // The size check lets a rectangle reach past the picture's edges: those pixels are simply
      // not counted.
      if (p.size() == 3 && p[0] > least && p[1] > least && p[2] > least)
        ++count;
    }
  return count;
}

// Any failure here is recorded and the constructor returns early, leaving the later members unset;
// later calls then fail on their own.
GameProcess::GameProcess() {
  char pattern[] = "/tmp/cubeworld-e2e-XXXXXX";
  char *made = mkdtemp(pattern);
  if (made == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  rootFolder = made;
  workFolder = rootFolder + "/work";
  stdoutFile = rootFolder + "/stdout.txt";
  stderrFile = rootFolder + "/stderr.txt";
  std::filesystem::create_directory(workFolder);
  // The built game's data, when present, seeds the work folder the game is later started in.
  std::string gameData = environmentValue("CUBEWORLD_BUILD_DIR", ".") + "/game";
  if (std::filesystem::is_directory(gameData))
    std::filesystem::copy(gameData, workFolder, std::filesystem::copy_options::recursive);

  // The server writes its display number on the pipe once it accepts clients.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return;
  }
  std::string serverLog = rootFolder + "/xvfb.txt";
  // The child sends Xvfb's own output to xvfb.txt, which is shown if the server does not start.
  serverPid = fork();
  if (serverPid == 0) {
    close(pipeEnds[0]);
    int log = open(serverLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 1);
    dup2(log, 2);
    // -displayfd lets Xvfb pick a free display and write its number on the pipe; -noreset keeps
    // the server from resetting each time the last client leaves, as each XConnection here
    // connects and disconnects.
    std::vector<std::string> command = {"Xvfb",      "-displayfd", std::to_string(pipeEnds[1]),
                                        "-screen",   "0",          "1280x1024x24",
                                        "-nolisten", "tcp",        "-noreset"};
    std::vector<char *> argv = pointers(command);
    execvp(argv[0], argv.data());
    // _exit rather than exit, so the forked copy runs none of the test process's exit handlers;
    // 127 is the shell's status for a program not found.
    _exit(127);
  }
  // With the parent's write end closed, the read below sees end of file once Xvfb exits without
  // writing.
  close(pipeEnds[1]);
  std::string number;
  pollfd waiting = {pipeEnds[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (poll(&waiting, 1, 100) <= 0)
      continue;
    char buffer[16];
    ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    number.append(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  if (number.find('\n') == std::string::npos) {
    ADD_FAILURE() << "Xvfb did not start: " << readFile(serverLog);
    return;
  }
  // E.g. "5\n" read from the pipe gives ":5".
  display = ":" + number.substr(0, number.find('\n'));
}

// Only a game not yet seen to end is killed; both children are reaped so none is left as a zombie.
GameProcess::~GameProcess() {
  if (gamePid > 0 && exitStatus < 0) {
    kill(gamePid, SIGKILL);
    waitpid(gamePid, nullptr, 0);
  }
  if (serverPid > 0) {
    kill(serverPid, SIGTERM);
    waitpid(serverPid, nullptr, 0);
  }
  if (rootFolder.empty())
    return;
  // When the running test has failed, the folder with its console files and screenshots is kept
  // and its path printed.
  if (testing::Test::HasFailure()) {
    std::cout << "e2e folder kept: " << rootFolder << std::endl;
  } else {
    std::error_code ignored;
    std::filesystem::remove_all(rootFolder, ignored);
  }
}

// Kept across starts; an empty value removes the variable, and these override the harness's own
// settings in startProgram.
void GameProcess::setEnvironment(const std::string &name, const std::string &value) {
  environmentChanges[name] = value;
}

void GameProcess::start(const std::vector<std::string> &arguments, bool isMessageBoxShown) {
  startProgram(environmentValue("CUBEWORLD_BUILD_DIR", ".") + "/cubeworld", arguments,
               isMessageBoxShown);
}

void GameProcess::startProgram(const std::string &program,
                               const std::vector<std::string> &arguments, bool isMessageBoxShown) {
  std::vector<std::string> command = {program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::map<std::string, std::string> changes = {
      {"DISPLAY", display},
      {"ALSOFT_DRIVERS", "null"},
      {"VIVERI_NO_MESSAGE_BOX", isMessageBoxShown ? "" : "1"}};
  for (const auto &change : environmentChanges)
    changes[change.first] = change.second;
  std::vector<std::string> environment = environmentWith(changes);
  // A program started again on the same harness runs until it is seen to end.
  exitStatus = -1;
  // The console files are emptied before the start returns: waiting for a
  // line must never find it in what the previous run printed.
  int out = open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || err < 0)
    ADD_FAILURE() << "cannot write " << stdoutFile << " or " << stderrFile;
  gamePid = fork();
  if (gamePid == 0) {
    // The game runs in the work folder, where world.lua and world.dat are found and saves are
    // written; 126 tells this failure apart from exec's 127.
    if (chdir(workFolder.c_str()) != 0)
      _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> argv = pointers(command);
    std::vector<char *> envp = pointers(environment);
    // execve does not search PATH, so program must be a path.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (out >= 0)
    close(out);
  if (err >= 0)
    close(err);
  if (gamePid < 0)
    ADD_FAILURE() << "cannot start " << program;
}

// The only place a child is reaped: the first call that sees the end stores the shell-style status
// and ru_maxrss, kilobytes on Linux; later calls return false without a system call.
bool GameProcess::isRunning() {
  if (gamePid <= 0 || exitStatus >= 0)
    return false;
  int waitStatus;
  struct rusage usage;
  if (wait4(gamePid, &waitStatus, WNOHANG, &usage) == gamePid) {
    exitStatus = statusOf(waitStatus);
    peakMemoryKb = usage.ru_maxrss;
    return false;
  }
  return true;
}

bool GameProcess::waitForText(const std::string &file, const std::string &text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // The state is read before the file, so a line printed just before the exit is still found on
    // this last pass.
    bool wasRunning = isRunning();
    if (readFile(file).find(text) != std::string::npos)
      return true;
    if (!wasRunning)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return false;
}

bool GameProcess::waitForOutput(const std::string &text, int timeoutMs) {
  return waitForText(stdoutFile, text, timeoutMs);
}

bool GameProcess::waitForError(const std::string &text, int timeoutMs) {
  return waitForText(stderrFile, text, timeoutMs);
}

bool GameProcess::waitForOutputCount(const std::string &text, int count, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    bool wasRunning = isRunning();
    // countOf counts overlapping matches, so count is met by overlaps as well.
    if (countOf(readFile(stdoutFile), text) >= count)
      return true;
    if (!wasRunning)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return false;
}

std::string GameProcess::standardOutput() const {
  return readFile(stdoutFile);
}

std::string GameProcess::standardError() const {
  return readFile(stderrFile);
}

// Split on newlines; a final newline adds no empty line.
std::vector<std::string> GameProcess::outputLines() const {
  std::vector<std::string> lines;
  std::istringstream in(standardOutput());
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Only viewable direct children of the root with exactly this title match; Xvfb runs without a
// window manager, so the game's window is one of them.
unsigned long GameProcess::waitForWindow(const std::string &title, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  XConnection x(display);
  if (x.display == nullptr)
    return 0;
  while (std::chrono::steady_clock::now() < deadline) {
    Window root, parent, *children = nullptr;
    unsigned nbChildren = 0;
    Window found = 0;
    XQueryTree(x.display, DefaultRootWindow(x.display), &root, &parent, &children, &nbChildren);
    for (unsigned i = 0; i < nbChildren && found == 0; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(x.display, children[i], &attributes) ||
          attributes.map_state != IsViewable)
        continue;
      char *name = nullptr;
      XFetchName(x.display, children[i], &name);
      if (title == (name != nullptr ? name : ""))
        found = children[i];
      if (name != nullptr)
        XFree(name);
    }
    if (children != nullptr)
      XFree(children);
    if (found != 0)
      return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return 0;
}

void GameProcess::focus(unsigned long window) {
  std::string id = std::to_string(window);
  // The pointer is put inside the window first; windowfocus --sync then waits until the focus has
  // moved.
  runTool({"xdotool", "mousemove", "--window", id, "10", "10"});
  runTool({"xdotool", "windowfocus", "--sync", id});
}

void GameProcess::focusOnCentre(unsigned long window) {
  std::string id = std::to_string(window);
  runTool({"xdotool", "mousemove", "--window", id, "400", "300"});
  runTool({"xdotool", "windowfocus", "--sync", id});
}

// Key down and key up are separate tool runs, so the key stays held for ms plus the time one tool
// takes to start.
void GameProcess::holdKey(unsigned long window, const std::string &keyName, int ms) {
  focusOnCentre(window);
  runTool({"xdotool", "keydown", keyName});
  pause(ms);
  runTool({"xdotool", "keyup", keyName});
}

void GameProcess::key(unsigned long window, const std::string &keyName) {
  focus(window);
  // xdotool's key presses and releases at once, for one-shot keys.
  runTool({"xdotool", "key", keyName});
}

void GameProcess::click(unsigned long window, int x, int y, int button) {
  runTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
           std::to_string(y), "click", std::to_string(button)});
}

void GameProcess::wheel(unsigned long window, int x, int y, int steps) {
  // Positive steps send button 4, negative ones button 5, 30 ms apart; e.g. -3 gives three clicks
  // of button 5.
  std::string button = steps > 0 ? "4" : "5";
  std::string repeat = std::to_string(steps > 0 ? steps : -steps);
  runTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
           std::to_string(y), "click", "--repeat", repeat, "--delay", "30", button});
}

void GameProcess::resize(unsigned long window, int width, int height) {
  runTool({"xdotool", "windowsize", std::to_string(window), std::to_string(width),
           std::to_string(height)});
}

WindowGeometry GameProcess::geometry(unsigned long window) const {
  WindowGeometry result;
  XConnection x(display);
  if (x.display == nullptr)
    return result;
  Window root;
  unsigned width, height, border, depth;
  // x and y are relative to the window's parent; on failure the result is returned as
  // default-constructed.
  if (!XGetGeometry(x.display, window, &root, &result.x, &result.y, &width, &height, &border,
                    &depth))
    return result;
  result.width = static_cast<int>(width);
  result.height = static_cast<int>(height);
  return result;
}

WindowGeometry GameProcess::waitForSize(unsigned long window, int width, int height,
                                        int timeoutMs) {
  WindowGeometry g;
  // Returns the last geometry even when the size never came, so callers compare it themselves.
  for (int waited = 0;; waited += pollMs) {
    g = geometry(window);
    if ((g.width == width && g.height == height) || waited >= timeoutMs)
      return g;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
}

// Every successful grab is also written as shotN.png, numbered per harness; a grab that gives
// nothing adds a test failure.
Screenshot GameProcess::screenshot(unsigned long window) {
  // Read from the server in this process: a screenshot program started
  // under load took seconds to grab, longer than a message stays shown.
  Screenshot shot = grabWindow(window);
  if (shot.rgb.empty()) {
    ADD_FAILURE() << "no screenshot of window " << window;
    return shot;
  }
  // Kept beside the run's output to look at when a test fails.
  std::string file = rootFolder + "/shot" + std::to_string(screenshotCount++) + ".png";
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(shot.width);
  image.height = static_cast<png_uint_32>(shot.height);
  image.format = PNG_FORMAT_RGB;
  // Row stride 0 means rows are packed, width * 3 bytes; a failed write is not reported.
  png_image_write_to_file(&image, file.c_str(), 0, shot.rgb.data(), 0, nullptr);
  return shot;
}

Screenshot GameProcess::grabWindow(unsigned long window) const {
  Screenshot shot;
  XConnection x(display);
  if (x.display == nullptr)
    return shot;
  // A window gone or unmapped is told by an empty picture, not by the
  // default handler's exit.
  XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
  // As the window shows on the screen: without a window manager it sits
  // at (-1, -1), so its first row and column are off the screen.
  XWindowAttributes attributes, rootAttributes;
  Window root = DefaultRootWindow(x.display), child;
  int left = 0, top = 0;
  XImage *image = nullptr;
  if (XGetWindowAttributes(x.display, window, &attributes) &&
      XGetWindowAttributes(x.display, root, &rootAttributes) &&
      XTranslateCoordinates(x.display, window, root, 0, 0, &left, &top, &child)) {
    // Clipped to the screen: a window at (-1, -1), 800 wide, gives x0 = 0 and x1 = 799, a picture
    // 799 wide.
    int x0 = std::max(left, 0), y0 = std::max(top, 0);
    int x1 = std::min(left + attributes.width, rootAttributes.width);
    int y1 = std::min(top + attributes.height, rootAttributes.height);
    if (x1 > x0 && y1 > y0)
      image = XGetImage(x.display, root, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
  }
  // Any error from the requests above arrives while the silent handler is still installed.
  XSync(x.display, False);
  XSetErrorHandler(previous);
  if (image == nullptr)
    return shot;
  shot.width = image->width;
  shot.height = image->height;
  shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
  size_t offset = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x0 = 0; x0 < shot.width; ++x0) {
      unsigned long pixel = XGetPixel(image, x0, y);
      // These shifts fit the 24-bit screen Xvfb is started with, red in bits 16 to 23.
      shot.rgb[offset++] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
      shot.rgb[offset++] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
      shot.rgb[offset++] = static_cast<unsigned char>(pixel & image->blue_mask);
    }
  XDestroyImage(image);
  return shot;
}

Screenshot GameProcess::waitForScreenshot(unsigned long window,
                                          const std::function<bool(const Screenshot &)> &isShown,
                                          int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Read before the grab, so a picture shown just before the game ended is still tried once.
    bool wasRunning = isRunning();
    Screenshot shot = screenshot(window);
    if (!shot.rgb.empty() && isShown(shot))
      return shot;
    // The last picture is returned even when isShown never held; callers test it again.
    if (!wasRunning || std::chrono::steady_clock::now() >= deadline)
      return shot;
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * pollMs));
  }
}

int GameProcess::waitForExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // isRunning fills exitStatus and the peak memory once the game ends; on the deadline the game is
  // killed, reaped and -1 returned.
  while (isRunning()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(gamePid, SIGKILL);
      int waitStatus;
      waitpid(gamePid, &waitStatus, 0);
      exitStatus = statusOf(waitStatus);
      ADD_FAILURE() << "the game did not end within " << timeoutMs << " ms";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
  return exitStatus;
}

std::string GameProcess::runTool(const std::vector<std::string> &command) const {
  // A tool that hangs (a focus that never comes) is cut off after 20 s.
  std::vector<std::string> full = {"timeout", "20"};
  full.insert(full.end(), command.begin(), command.end());
  std::vector<std::string> environment = environmentWith({{"DISPLAY", display}});
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return "";
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    // Only standard output is captured; the tool's errors go to the test's own console.
    dup2(pipeEnds[1], 1);
    std::vector<char *> argv = pointers(full);
    std::vector<char *> envp = pointers(environment);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  // The pipe is drained before waitpid, so a tool with long output cannot block on a full pipe
  // while the harness waits.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  // A failing tool adds a failure but its output is still returned.
  if (statusOf(waitStatus) != 0)
    ADD_FAILURE() << "command failed (" << statusOf(waitStatus) << "): " << command[0];
  return output;
}

void pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int countOf(const std::string &text, const std::string &part) {
  int count = 0;
  // Searching again from at + 1 counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

std::string readWhole(const std::string &path) {
  return readFile(path);
}

std::string waitForFile(const std::string &path, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A file that exists may not be complete yet; if it never appears the contents read are empty.
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  return readFile(path);
}
