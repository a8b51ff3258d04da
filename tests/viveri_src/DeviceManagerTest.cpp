// Frame pacing computations, the clock, and mouse state from the callbacks
// (those run without a window).
#include "DeviceManager.h"

#include "PlatformTime.h"
#include "Scene2D.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeviceManagerTest, FrameBudget) {
  const struct {
    int64_t elapsedUs;
    int sleepMs;
  } cases[] = {{0, 10},    {999, 10},  {1000, 9},
               {3000, 7},  {3500, 7},  {9999, 1},
               {10000, 0}, {25000, 0}, {1700000000000000LL, 0}};
  for (const auto &c : cases)
    EXPECT_EQ(frameSleepMs(c.elapsedUs), c.sleepMs) << c.elapsedUs;
}

TEST(DeviceManagerTest, WindowMultisampledUnlessTheRendererIsSoftware) {
  const unsigned int full = GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH | GLUT_MULTISAMPLE;
  const struct {
    bool isSoftwareRenderer;
    bool isKept;
    unsigned int mode;
  } cases[] = {{false, false, full},
               {false, true, full},
               {true, false, full & ~static_cast<unsigned int>(GLUT_MULTISAMPLE)},
               {true, true, full}};
  for (const auto &c : cases) {
    isSoftwareMultisamplingKept = c.isKept;
    EXPECT_EQ(windowDisplayMode(c.isSoftwareRenderer), c.mode)
        << "software " << c.isSoftwareRenderer << ", kept " << c.isKept;
  }
  isSoftwareMultisamplingKept = false;
}

// The console said nothing when part is empty, else a line holding part.
void expectSaid(const std::string &said, const char *part, const std::string &value) {
  if (part[0] == '\0')
    EXPECT_EQ(said, "") << value;
  else
    EXPECT_NE(said.find(part), std::string::npos) << value << ": " << said;
}

// Only a software renderer takes a render scale below 1, and only a number
// from 0.25 to 1, written whole; the console says why a value is ignored.
TEST(DeviceManagerTest, RenderScaleAskedOfASoftwareRendererOnly) {
  const struct {
    const char *value;
    bool isSoftwareRenderer;
    float scale;
    const char *said;  // a part of the console line, "" for none
  } cases[] = {{nullptr, true, 1.f, ""},
               {nullptr, false, 1.f, ""},
               {"0.75", true, 0.75f, "Render scale 0.75"},
               {"0.25", true, 0.25f, "drawn at 25%"},
               {"1", true, 1.f, ""},
               {"0.75", false, 1.f, "not a software renderer"},
               {"0.2", true, 1.f, "'0.2' ignored"},
               {"1.5", true, 1.f, "'1.5' ignored"},
               {"-0.5", true, 1.f, "ignored"},
               {"half", true, 1.f, "'half' ignored"},
               {"0.5x", true, 1.f, "'0.5x' ignored"},
               {"", true, 1.f, "'' ignored"},
               {"nan", true, 1.f, "ignored"}};
  for (const auto &c : cases) {
    std::string value = c.value == nullptr ? "(none)" : c.value;
    testing::internal::CaptureStdout();
    float scale = renderScaleAsked(c.value, c.isSoftwareRenderer);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(scale, c.scale) << value << ", software " << c.isSoftwareRenderer;
    expectSaid(said, c.said, value);
  }
}

// Nearest-first drawing is taken on a software renderer only, for "1".
TEST(DeviceManagerTest, NearestFirstAskedOfASoftwareRendererOnly) {
  const struct {
    const char *value;
    bool isSoftwareRenderer;
    bool isAsked;
    const char *said;  // a part of the console line, "" for none
  } cases[] = {{nullptr, true, false, ""},
               {"0", true, false, ""},
               {"1", true, true, "Nearest regions drawn first"},
               {"1", false, false, "not a software renderer"},
               {"yes", true, false, "'yes' ignored"},
               {"", true, false, "'' ignored"},
               {"10", true, false, "'10' ignored"}};
  for (const auto &c : cases) {
    std::string value = c.value == nullptr ? "(none)" : c.value;
    testing::internal::CaptureStdout();
    bool isAsked = nearestFirstAsked(c.value, c.isSoftwareRenderer);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(isAsked, c.isAsked) << value << ", software " << c.isSoftwareRenderer;
    expectSaid(said, c.said, value);
  }
}

TEST(DeviceManagerTest, PeriodClamp) {
  const struct {
    int64_t periodUs, reportedUs;
  } cases[] = {{0, 0}, {10000, 10000}, {200000, 200000}, {200001, 200000}, {350000, 200000}};
  for (const auto &c : cases)
    EXPECT_EQ(clampPeriod(c.periodUs), c.reportedUs) << c.periodUs;
}

TEST(DeviceManagerTest, TimeMsFollowsWallClock) {
  int64_t before0 = platformMicroseconds();
  int32_t first = getTimeMs();
  int64_t after0 = platformMicroseconds();
  EXPECT_GE(first, 0);
  EXPECT_LT(first, 2000);
  platformSleepMs(150);
  int64_t before1 = platformMicroseconds();
  int32_t second = getTimeMs();
  int64_t after1 = platformMicroseconds();
  // Bounded by counter readings around each call, whole milliseconds, so
  // that a pause of the test on a loaded machine widens the bounds.
  EXPECT_GE(second - first, 149);
  EXPECT_GE(second - first, (before1 - after0) / 1000 - 2);
  EXPECT_LE(second - first, (after1 - before0) / 1000 + 2);
}

class MouseStateTest : public testing::Test {
 protected:
  void SetUp() override {
    scene2D = &scene;
    mouseEvents.clear();
    mousePosition = Int2(0, 0);
    for (bool &b : isMouseButtonDown)
      b = false;
  }
  void TearDown() override { scene2D = nullptr; }
  Scene2D scene;
};

TEST_F(MouseStateTest, ButtonsDoNotMoveThePointer) {
  onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 100, 50);
  EXPECT_EQ(mousePosition, Int2(0, 0));
  EXPECT_TRUE(isMouseButtonDown[0]);
  onMouseMotion(101, 50, mouseStateDragged);
  EXPECT_EQ(mousePosition, Int2(101, 50));
  EXPECT_EQ(mousePosition2D, Int2(101, 50));
  onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 101, 50);
  EXPECT_FALSE(isMouseButtonDown[0]);
  ASSERT_EQ(mouseEvents.size(), 3u);
  const int expected[3][4] = {{100, 50, 0, 0}, {101, 50, -1, 2}, {101, 50, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mouseEvents[i].x, expected[i][0]);
    EXPECT_EQ(mouseEvents[i].y, expected[i][1]);
    EXPECT_EQ(mouseEvents[i].button, expected[i][2]);
    EXPECT_EQ(mouseEvents[i].state, expected[i][3]);
  }
}

// While a menu is shown the held buttons read as up, and the events still
// arrive; once shown again they read as the buttons are held then.
TEST_F(MouseStateTest, HiddenHeldButtonsReadUpAndComeBackAsHeldNow) {
  onMouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 5, 5);
  setHeldMouseButtonsHidden(true);
  EXPECT_FALSE(isMouseButtonDown[2]);
  onMouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 5, 5);
  EXPECT_FALSE(isMouseButtonDown[0]);
  onMouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 5, 5);
  EXPECT_EQ(mouseEvents.size(), 3u);
  setHeldMouseButtonsHidden(false);
  EXPECT_TRUE(isMouseButtonDown[0]);
  EXPECT_FALSE(isMouseButtonDown[2]);
  onMouseButton(GLUT_LEFT_BUTTON, GLUT_UP, 5, 5);
  EXPECT_FALSE(isMouseButtonDown[0]);
}

TEST_F(MouseStateTest, WheelAndFixedSceneSize) {
  onMouseButton(3, GLUT_DOWN, 5, 5);
  onMouseButton(4, GLUT_UP, 5, 5);
  for (bool b : isMouseButtonDown)
    EXPECT_FALSE(b);
  ASSERT_EQ(mouseEvents.size(), 2u);
  EXPECT_EQ(mouseEvents[0].button, 3);
  EXPECT_EQ(mouseEvents[1].state, 1);

  scene.isSceneSizeFollowingWindow = false;
  scene.sceneScale = Float2(0.5f, 0.5f);
  onMouseMotion(100, 51, mouseStateMoved);
  EXPECT_EQ(mousePosition, Int2(100, 51));
  EXPECT_EQ(mousePosition2D, Int2(50, 25));
  EXPECT_EQ(mouseEvents.back().state, 3);
}

}  // namespace
