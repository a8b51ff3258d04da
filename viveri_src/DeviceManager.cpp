// Window creation, the per-frame pacing and poll, resize and mouse input.
#include "DeviceManager.h"

#include "FatalReport.h"
#include "KeyboardManager.h"
#include "PlatformDisplay.h"
#include "PlatformKeyboard.h"
#include "PlatformRenderer.h"
#include "PlatformTime.h"
#include "Scene2D.h"
#include "Scene3D.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

DeviceManager *deviceManager = nullptr;

Int2 windowSize;
// Microseconds between the ends of the last two polls, the sleep included, never above 200 ms.
int64_t periodDuration = 0;
int64_t lastFrameTime = 0;
// Both frame times are set to the same moment at each poll's end; frameStartTime is where the next
// frame's pacing measures its work from.
int64_t frameStartTime = 0;
Int2 mousePosition;
Int2 mousePosition2D;
bool isMouseButtonDown[3] = {false, false, false};
// Only the current frame's mouse events: cleared at each nextFrame, filled by onMouseButton and
// onMouseMotion.
std::vector<MouseEvent> mouseEvents;
bool everFullscreen = false;
bool isFramePacingEnabled = true;
bool isSoftwareMultisamplingKept = false;
float renderScale = 1.f;
bool isNearestFirstAsked = false;

namespace {

const int64_t frameBudgetUs = 10000;
const int64_t maxPeriodUs = 200000;

// freeglut keeps pointers into its argument list: the copy lives for the run.
char programPathCopy[4096];
char *glutArguments[2] = {programPathCopy, nullptr};

// Nothing is drawn here: the game draws in its own frame. freeglut insists on
// having a display callback all the same.
void onDisplay() {}

// A mouse event as the poll delivers it, waiting for a frame, with the
// number of key events that arrived before it.
struct QueuedMouseEvent {
  MouseEvent event;
  uint64_t nbKeysBefore;
};
std::vector<QueuedMouseEvent> queuedMouseEvents;

void onButton(int button, int state, int x, int y) {
  queueMouseEvent(
      MouseEvent{x, y, button, state == GLUT_DOWN ? mouseStatePressed : mouseStateReleased});
}
void onDrag(int x, int y) {
  queueMouseEvent(MouseEvent{x, y, -1, mouseStateDragged});
}
void onMove(int x, int y) {
  queueMouseEvent(MouseEvent{x, y, -1, mouseStateMoved});
}

// The mouse events whose earlier key events the frame has taken, in order.
void takeQueuedMouseEvents() {
  // Takes events from the front until one was queued behind a key the keyboard has not yet handed
  // to a frame: an event queued after 5 keys waits while only 3 keys have been taken in all, which
  // keeps keys and clicks in their arrival order.
  size_t nbTaken = 0;
  for (; nbTaken < queuedMouseEvents.size(); ++nbTaken) {
    const QueuedMouseEvent &queued = queuedMouseEvents[nbTaken];
    if (queued.nbKeysBefore > keyboardManager->nbKeysTakenInAll())
      break;
    const MouseEvent &event = queued.event;
    if (event.button == -1)
      onMouseMotion(event.x, event.y, event.state);
    else
      onMouseButton(event.button, event.state == mouseStatePressed ? GLUT_DOWN : GLUT_UP,
                    event.x, event.y);
  }
  // Only the taken prefix is dropped; the waiting events stay for a later frame.
  queuedMouseEvents.erase(queuedMouseEvents.begin(),
                          queuedMouseEvents.begin() + static_cast<std::ptrdiff_t>(nbTaken));
}

}  // namespace

int frameSleepMs(int64_t elapsedUs) {
  // The sleep rounds up to whole milliseconds: 3400 µs of work gives 10 - 3 = 7 ms, 9999 µs gives
  // 1 ms, and 10000 or more gives none.
  if (elapsedUs >= frameBudgetUs)
    return 0;
  return static_cast<int>(10 - elapsedUs / 1000);
}

int64_t clampPeriod(int64_t periodUs) {
  return periodUs > maxPeriodUs ? maxPeriodUs : periodUs;
}

unsigned int windowDisplayMode(bool isSoftwareRenderer) {
  unsigned int mode = GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH;
  // Multisampling is left out only for a software renderer that has not been asked to keep it.
  if (!isSoftwareRenderer || isSoftwareMultisamplingKept)
    mode |= GLUT_MULTISAMPLE;
  return mode;
}

float renderScaleAsked(const char *value, bool isSoftwareRenderer) {
  const float smallest = 0.25f;
  if (value == nullptr)
    return 1.f;
  char *end = nullptr;
  double asked = std::strtod(value, &end);
  // The value is checked before the renderer, so a malformed value is reported even on a hardware
  // renderer; "0.5x" fails on the trailing text and "nan" fails both comparisons.
  if (end == value || *end != '\0' || !(asked >= smallest && asked <= 1.0)) {
    std::printf("VIVERI_RENDER_SCALE '%s' ignored: a number from %.2f to 1 is needed\n", value,
                smallest);
    return 1.f;
  }
  if (!isSoftwareRenderer) {
    std::printf("VIVERI_RENDER_SCALE ignored: the renderer is not a software renderer\n");
    return 1.f;
  }
  if (asked < 1.0)
    std::printf("Render scale %.2f: the 3D world drawn at %.0f%% of the window's size\n", asked,
                asked * 100.0);
  return static_cast<float>(asked);
}

bool nearestFirstAsked(const char *value, bool isSoftwareRenderer) {
  if (value == nullptr || std::strcmp(value, "0") == 0)
    return false;
  // Only the exact strings "1" and "0" count; "true" or "01" is refused with a message.
  if (std::strcmp(value, "1") != 0) {
    std::printf("VIVERI_NEAREST_FIRST '%s' ignored: 1 or 0 is needed\n", value);
    return false;
  }
  if (!isSoftwareRenderer) {
    std::printf("VIVERI_NEAREST_FIRST ignored: the renderer is not a software renderer\n");
    return false;
  }
  std::printf("Nearest regions drawn first\n");
  return true;
}

int32_t getTimeMs() {
  static bool isStarted = false;
  static int64_t startSeconds = 0;
  int64_t seconds, microseconds;
  platformWallClock(seconds, microseconds);
  if (!isStarted) {
    isStarted = true;
    startSeconds = seconds;
  }
  // Counting from the whole second of the first call makes the first result fall between 0 and
  // 999.
  return static_cast<int32_t>((seconds - startSeconds) * 1000 + microseconds / 1000);
}

namespace {

// The buttons held right now, whether hidden or not.
bool isMouseButtonHeld[3] = {false, false, false};
bool areHeldMouseButtonsHidden = false;

}  // namespace

void queueMouseEvent(const MouseEvent &event) {
  // Stamps the event with the number of key events queued so far, which takeQueuedMouseEvents
  // compares with the number taken.
  queuedMouseEvents.push_back(QueuedMouseEvent{event, keyboardManager->nbKeysQueuedInAll()});
}

void setHeldMouseButtonsHidden(bool isHidden) {
  if (isHidden == areHeldMouseButtonsHidden)
    return;
  areHeldMouseButtonsHidden = isHidden;
  // Hiding clears every entry; showing copies in the buttons still held, so a button released
  // while hidden reads as up.
  for (int button = 0; button < 3; ++button)
    isMouseButtonDown[button] = !isHidden && isMouseButtonHeld[button];
}

void onMouseButton(int button, int state, int x, int y) {
  bool isPressed = state == GLUT_DOWN;
  mouseEvents.push_back(
      MouseEvent{x, y, button, isPressed ? mouseStatePressed : mouseStateReleased});
  // Buttons outside 0 to 2, such as the wheel, still give an event but leave the held and down
  // arrays alone.
  if (button < 0 || button > 2)
    return;
  isMouseButtonHeld[button] = isPressed;
  if (!areHeldMouseButtonsHidden)
    isMouseButtonDown[button] = isPressed;
}

void onMouseMotion(int x, int y, int32_t state) {
  mousePosition = Int2(x, y);
  mouseEvents.push_back(MouseEvent{x, y, -1, state});
  // Needs scene2D to exist; the 2D position is derived again from the window position at each
  // move.
  mousePosition2D = scene2D->toScene(mousePosition);
}

void DeviceManager::create(const std::string &programPath, const std::string &title, int width,
                           int height, bool fullscreen) {
  ASSERT(deviceManager == NULL);
  DeviceManager *device = new DeviceManager();

  // strncpy copies at most one byte less than the buffer, whose last byte stays zero from static
  // initialisation, so a long path is cut but stays terminated.
  std::strncpy(programPathCopy, programPath.c_str(), sizeof(programPathCopy) - 1);
  int argc = 1;
  glutInit(&argc, glutArguments);

  // Asked before the window exists: the display mode cannot change later.
  const bool isSoftwareRenderer = platformIsSoftwareRenderer();
  glutInitDisplayMode(windowDisplayMode(isSoftwareRenderer));
  renderScale = renderScaleAsked(std::getenv("VIVERI_RENDER_SCALE"), isSoftwareRenderer);
  isNearestFirstAsked = nearestFirstAsked(std::getenv("VIVERI_NEAREST_FIRST"), isSoftwareRenderer);
  glutInitWindowSize(width, height);
  windowSize = Int2(width, height);
  glutCreateWindow(title.c_str());
  glutDisplayFunc(onDisplay);
  glutMouseFunc(onButton);
  glutMotionFunc(onDrag);
  glutPassiveMotionFunc(onMove);
  device->applyStartupState(width, height);

  KeyboardManager::registerCallbacks(keyboardManager);
  keyboardManager->areRepeatsPressesOnly = platformAskForRepeatsWithoutRelease();

  scene2D->windowSize = windowSize;
  scene2D->sceneSize = windowSize;
  scene2D->applyProjection();

  if (fullscreen) {
    // freeglut applies window requests at the next event poll, and the size
    // request of the start-up state would undo the full-screen size (without
    // a window manager). Let it apply first.
    glutMainLoopEvent();
    glutFullScreen();
    everFullscreen = true;
  }

  // GLEW needs a current OpenGL context, which glutCreateWindow provides, so this comes after the
  // window.
  GLenum glewResult = glewInit();
  if (glewResult != GLEW_OK)
    FATAL(reinterpret_cast<const char *>(glewGetErrorString(glewResult)));

  // The singleton is published only once everything is set up; the ASSERT above rejects a second
  // create.
  deviceManager = device;
}

DeviceManager::~DeviceManager() {}

void DeviceManager::nextFrame() {
  // The frame's lists are cleared before polling, so a frame sees only what this poll and the
  // queues hand over.
  keyboardManager->typedKeys.clear();
  mouseEvents.clear();
  presentAndPoll();
  keyboardManager->takeQueuedKeys();
  takeQueuedMouseEvents();
}

void DeviceManager::showProgressFrame() {
  presentAndPoll();
}

void DeviceManager::presentAndPoll() {
  int width = glutGet(GLUT_WINDOW_WIDTH);
  int height = glutGet(GLUT_WINDOW_HEIGHT);
  if (width != windowSize.x() || height != windowSize.y())
    onWindowResized(width, height);

  if (isFramePacingEnabled)
    platformSleepMs(frameSleepMs(platformMicroseconds() - frameStartTime));

  glutSwapBuffers();
  glutMainLoopEvent();
  keyboardManager->endPoll();

  int64_t now = platformMicroseconds();
  periodDuration = clampPeriod(now - lastFrameTime);
  frameStartTime = now;
  lastFrameTime = now;

  glColor3f(1, 1, 1);
  glRasterPos2i(0, windowSize.y());
  // Leaves a white colour, a raster position and byte-aligned unpacking ready for the frame's 2D
  // drawing, so image rows of any width are read without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void DeviceManager::onWindowResized(int width, int height) {
  std::printf("Rescaling to (%d,%d)\n", width, height);
  std::fflush(stdout);
  windowSize = Int2(width, height);
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT);
  glFlush();
  glutPostRedisplay();
  scene2D->windowSize = windowSize;
  if (scene2D->isSceneSizeFollowingWindow)
    scene2D->sceneSize = windowSize;
  scene2D->applyProjection();
  scene3D->aspectRatio = static_cast<float>(width) / static_cast<float>(height);
}

void DeviceManager::setFullscreenMode(int width, int height) {
  // Recorded before the switch is made, and never cleared here, so it stays true after a return to
  // a window.
  everFullscreen = true;
  platformSetFullscreenMode(width, height);
}

void DeviceManager::setWindowedMode(int width, int height) {
  platformSetWindowedMode(width, height);
}
