// Creator mode's panel, console overlay and notice. The kept frame is copied
// from the back buffer once the script has drawn it, and drawn back as a
// textured quad.
#include "CreatorPanel.h"

#include <GL/glew.h>

#include "DeviceManager.h"
#include "Font.h"
#include "Image.h"
#include "PlatformTime.h"
#include "Scene2D.h"
#include "ScriptFailure.h"

#ifndef CUBEWORLD_VERSION
#error "CUBEWORLD_VERSION is the program's version, set by the build"
#endif

const char *const CreatorPanel::reloadKeyName = "F5";
const char *const CreatorPanel::consoleKeyName = "F6";

namespace {

// The smallest power of two not below size: 600 gives 1024, and 1 or less gives 1.
int powerOfTwoAtLeast(int size) {
  int power = 1;
  while (power < size)
    power *= 2;
  return power;
}

const int margin = 16;
const int padding = 12;
// Text is drawn at this scale of the font's size.
const float textScale = 1.f;

// The 2D drawing of the menus: no lighting, depth test or culling, blending.
void beginOverlay() {
  // Saving these attribute groups lets endOverlay's pop restore the enable flags, the blend
  // function, the current colour and the polygon mode.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
  scene2D->applyProjection();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_ALPHA_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void endOverlay() {
  glPopAttrib();
}

void fillBox(int x, int y, int width, int height, unsigned char r, unsigned char g, unsigned char b,
             unsigned char a) {
  glDisable(GL_TEXTURE_2D);
  glColor4ub(r, g, b, a);
  glBegin(GL_QUADS);
  glVertex2i(x, y);
  glVertex2i(x + width, y);
  glVertex2i(x + width, y + height);
  glVertex2i(x, y + height);
  glEnd();
}

int lineHeight(Font &font) {
  // The font picture's height at textScale plus 2 pixels between lines: a 16-pixel-high font
  // picture gives 18.
  return static_cast<int>(static_cast<float>(font.image->getHeight()) * textScale) + 2;
}

void printLine(Font &font, const std::string &line, int x, int y) {
  font.printText(Float2(textScale, textScale), line.c_str(), x, y);
}

// "In lua_loop", "While loading world.lua".
std::string whileText(const ScriptFailure &failure) {
  // A failure while loading a file names the file in callback.
  if (failure.doing == "in file")
    return "While loading " + failure.callback;
  return "In " + failure.callback;
}

}  // namespace

void CreatorPanel::keepFrame() {
  int64_t now = platformMicroseconds() / 1000;
  // At most one copy per keptFrameMilliseconds; the first call always copies, since no texture
  // exists yet.
  if (keptTexture != 0 && now - keptAtMs < keptFrameMilliseconds)
    return;
  keptAtMs = now;
  glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
  int width = windowSize.x();
  int height = windowSize.y();
  if (keptTexture == 0)
    glGenTextures(1, &keptTexture);
  glBindTexture(GL_TEXTURE_2D, keptTexture);
  // A texture of powers of two sides, made anew when the window outgrows it.
  if (width > textureWidth || height > textureHeight) {
    textureWidth = powerOfTwoAtLeast(width);
    textureHeight = powerOfTwoAtLeast(height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth, textureHeight, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  glReadBuffer(GL_BACK);
  // The back buffer must already hold the script's frame and none of the overlays, which is why
  // drawOverlays calls this first.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  keptWidth = width;
  keptHeight = height;
  glPopAttrib();
}

void CreatorPanel::drawKeptFrame() {
  // Cleared first, so that a dark background shows when no frame was ever kept.
  deviceManager->clearScreen(Colour{24, 24, 32, 255});
  if (keptTexture == 0)
    return;
  // The texture's first row is the window's bottom one.
  float s = static_cast<float>(keptWidth) / static_cast<float>(textureWidth);
  float t = static_cast<float>(keptHeight) / static_cast<float>(textureHeight);
  // The frame is drawn opaque; blending is turned back on after, as beginOverlay set it.
  glDisable(GL_BLEND);
  glColor4ub(255, 255, 255, 255);
  scene2D->drawTexturedQuad(keptTexture, 0.f, 0.f, 0.f, t, s, 0.f, static_cast<float>(keptWidth),
                            static_cast<float>(keptHeight));
  glEnable(GL_BLEND);
}

std::vector<std::string> CreatorPanel::failureLines(const ScriptFailure &failure) {
  std::vector<std::string> lines = {"The game's script failed.", whileText(failure)};
  // A place line only when the failure carries a positive line number.
  if (failure.scriptLine > 0) {
    std::string place = failure.scriptFile + ", line " + std::to_string(failure.scriptLine);
    if (!failure.libraryFunction.empty())
      place += ", in the library function " + failure.libraryFunction;
    lines.push_back(place);
  }
  lines.push_back("");
  lines.push_back(failure.text);
  if (!failure.stack.empty()) {
    lines.push_back("");
    lines.push_back("Call stack:");
    for (const std::string &level : failure.stack)
      lines.push_back("  " + level);
  }
  // world.lua when the failure names no file.
  std::string file = failure.scriptFile.empty() ? "world.lua" : failure.scriptFile;
  lines.push_back("");
  lines.push_back("Fix " + file + " and save it: the script reloads (or press " + reloadKeyName +
                  ").");
  lines.push_back(std::string("Escape: the menu (quit there). ") + consoleKeyName +
                  ": the console.");
  lines.push_back(std::string("Cube World ") + CUBEWORLD_VERSION +
                  ", creator mode: the engine runs on, only the script stopped.");
  return lines;
}

std::vector<std::string> CreatorPanel::wrapped(Font &font, const std::string &text, int width) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    std::string longer = line + c;
    // A character joins the line while the line is empty, so each line has at least one character
    // even when that one is wider than width, or while the longer text still fits.
    if (line.empty() || font.measureText(-1, longer.c_str(), textScale) <= width) {
      line = longer;
      continue;
    }
    // Break after the last space when there is one, else here.
    size_t space = line.rfind(' ');
    // With room for "hello wor", the next 'l' cuts at the space: "hello" is kept and the line goes
    // on as "worl". A space that overflows ends the line and is dropped.
    if (c != ' ' && space != std::string::npos && space > 0) {
      lines.push_back(line.substr(0, space));
      line = line.substr(space + 1) + c;
    } else {
      lines.push_back(line);
      line = c == ' ' ? "" : std::string(1, c);
    }
  }
  // The last line is always added, so empty text gives one empty line.
  lines.push_back(line);
  return lines;
}

void CreatorPanel::drawFailure(Font &font, const ScriptFailure &failure) {
  beginOverlay();
  drawKeptFrame();
  int width = windowSize.x() - 2 * margin;
  std::vector<std::string> lines;
  for (const std::string &line : failureLines(failure))
    for (const std::string &part : wrapped(font, line, width - 2 * padding))
      lines.push_back(part);
  // As tall as its lines, within the window; the stopped frame shows below.
  int maxLines = (windowSize.y() - 2 * margin - 2 * padding) / lineHeight(font) - 1;
  if (static_cast<int>(lines.size()) > maxLines && maxLines > 4)
    lines.erase(lines.begin() + (maxLines - 4), lines.end() - 3);
  int height = static_cast<int>(lines.size()) * lineHeight(font) + 2 * padding;
  fillBox(margin, margin, width, height, 60, 8, 8, 238);
  // The title band, one line and the padding tall, over the first line.
  fillBox(margin, margin, width, lineHeight(font) + padding, 170, 30, 30, 240);
  glColor4ub(255, 255, 255, 255);
  int y = margin + padding / 2;
  for (size_t i = 0; i < lines.size(); ++i, y += lineHeight(font)) {
    printLine(font, lines[i], margin + padding, y);
    // Space under the title so that the next line starts below the band.
    if (i == 0)
      y += padding;
  }
  endOverlay();
}

void CreatorPanel::drawConsole(Font &font, const std::vector<std::string> &lines) {
  beginOverlay();
  int height = windowSize.y() / 2;
  int top = windowSize.y() - height;
  fillBox(0, top, windowSize.x(), height, 0, 0, 0, 200);
  glColor4ub(200, 255, 200, 255);
  int nbShown = (height - padding) / lineHeight(font);
  size_t first = lines.size() > static_cast<size_t>(nbShown) ? lines.size() - nbShown : 0;
  int y = top + padding / 2;
  for (size_t i = first; i < lines.size(); ++i, y += lineHeight(font)) {
    // A line longer than the window is cut.
    std::vector<std::string> parts = wrapped(font, lines[i], windowSize.x() - 2 * padding);
    // Only the first part is printed; wrapped always returns at least one line, so front is valid.
    printLine(font, parts.front(), padding, y);
  }
  endOverlay();
}

void CreatorPanel::drawNotice(Font &font, const std::string &text) {
  beginOverlay();
  // The text's width plus padding on both sides, centred across the window.
  int width = font.measureText(-1, text.c_str(), textScale) + 2 * padding;
  int x = (windowSize.x() - width) / 2;
  fillBox(x, margin, width, lineHeight(font) + padding, 20, 90, 30, 220);
  glColor4ub(255, 255, 255, 255);
  printLine(font, text, x + padding, margin + padding / 2);
  endOverlay();
}
