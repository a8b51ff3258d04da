// The process's single link to the window system: opens the freeglut window,
// sets up OpenGL and the extension loader, registers the input callbacks,
// paces and polls each frame, and keeps the mouse and timing state beside the
// singleton (one window per process).
#pragma once

#include "BasicVector.h"
#include "GLManager.h"

#include <cstdint>
#include <string>
#include <vector>

struct MouseEvent {
  int32_t x, y;
  int32_t button;  // 0 left, 1 middle, 2 right, 3/4 wheel, -1 motion
  int32_t state;   // 0 pressed, 1 released, 2 moved with a button held, 3 moved
};

const int32_t mouseStatePressed = 0;
const int32_t mouseStateReleased = 1;
const int32_t mouseStateDragged = 2;
const int32_t mouseStateMoved = 3;

class DeviceManager : public GLManager {
 public:
  static void create(const std::string &programPath, const std::string &title, int width,
                     int height, bool fullscreen);
  ~DeviceManager() override;

  // Shows the frame drawn, holds the frame budget, polls the window and
  // measures the period; then the frame takes its input: the mouse events
  // and its share of the key events (KeyboardManager) that arrived since
  // the last frame.
  void nextFrame();
  // The same for a progress display inside a frame's long action (loading,
  // generation), without taking input: what arrives meanwhile waits for the
  // next frame, and the lists the frame is reading stay as they are.
  void showProgressFrame();
  void onWindowResized(int width, int height);
  void setFullscreenMode(int width, int height);
  void setWindowedMode(int width, int height);

 private:
  DeviceManager() = default;
  void presentAndPoll();
};

extern DeviceManager *deviceManager;

// Device state, process-wide. Times in microseconds.
extern Int2 windowSize;
extern int64_t periodDuration;
extern int64_t lastFrameTime;
extern int64_t frameStartTime;
extern Int2 mousePosition;
extern Int2 mousePosition2D;
extern bool isMouseButtonDown[3];
extern std::vector<MouseEvent> mouseEvents;
extern bool everFullscreen;
// The frame budget's sleep; off only in the flight benchmark, so that it
// times the work of a frame and not the wait.
extern bool isFramePacingEnabled;

// Multisampling of the window kept on a software renderer too; off by
// default (set before creation, by the flight benchmark's --multisample).
extern bool isSoftwareMultisamplingKept;
// The window's display mode: double-buffered RGBA with an alpha channel, a
// depth buffer and multisampling. A software rasteriser shades and blends
// every sample of every pixel and cannot hold the frame rate with four, so
// its window asks for no multisampling unless isSoftwareMultisamplingKept.
unsigned int windowDisplayMode(bool isSoftwareRenderer);

// The 3D world is drawn at this fraction of the window's width and height
// and stretched over the whole window: 1 (the whole size) unless a software
// renderer is asked for less through VIVERI_RENDER_SCALE. Set at window
// creation; the flight benchmark changes it between frames.
extern float renderScale;
// The render scale that the variable's value asks for (a number from 0.25
// to 1), on a software renderer only; anything else keeps 1 and says why on
// the console. Without the variable (value null), 1 and nothing said.
float renderScaleAsked(const char *value, bool isSoftwareRenderer);

// Opaque regions drawn nearest region first, which saves a software
// renderer shading faces that nearer ones hide, for a few pixels where
// faces of two regions meet at the same depth and the other one is kept.
// Off unless a software renderer is asked for it through
// VIVERI_NEAREST_FIRST=1. Set at window creation.
extern bool isNearestFirstAsked;
// Whether the variable's value ("1" on, "0" off) asks for it, on a software
// renderer only; anything else keeps it off and says why on the console.
// Without the variable (value null), off and nothing said.
bool nearestFirstAsked(const char *value, bool isSoftwareRenderer);

// Frame budget of 10 ms: how long to sleep after `elapsed` µs of work.
int frameSleepMs(int64_t elapsedUs);
// A frame period is reported as at most 200 ms.
int64_t clampPeriod(int64_t periodUs);

// Milliseconds of wall-clock time since the whole second of the first call.
int32_t getTimeMs();

// What the freeglut mouse callbacks do: the event waits for a frame, behind
// the key events that arrived before it.
void queueMouseEvent(const MouseEvent &event);
// One mouse event taken at once; the frame takes the queued events this
// way, in arrival order.
void onMouseButton(int button, int state, int x, int y);
// While the game shows a menu the held buttons read as up in
// isMouseButtonDown (events still arrive); once shown again it reads the
// buttons held at that moment.
void setHeldMouseButtonsHidden(bool isHidden);
void onMouseMotion(int x, int y, int32_t state);
