// Xlib implementation of the warning box. Uses its own display connection, so
// it works before the game window exists and from inside window callbacks.
#include "PlatformMessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Any value at all, even an empty one, makes showWarningBox return false before it opens a display
// connection, since only getenv's null result counts as unset.
const char *const noMessageBoxVariable = "VIVERI_NO_MESSAGE_BOX";

namespace {

// Pixel sizes shared by layoutOf, drawBox and the OK hit test in isStillOpenAfter, so changing
// buttonWidth or buttonHeight moves the clickable area with the drawn button.
const int margin = 16;
const int signSize = 40;
const int buttonWidth = 80;
const int buttonHeight = 26;

// Latin-1 bytes for the core X font: each code unit keeps its low 8 bits.
std::vector<std::string> splitLines(const std::wstring &text) {
  // Starts with one empty line, so empty text gives one empty line and a trailing newline gives an
  // extra empty one: L"a\nb\n" becomes {"a", "b", ""}.
  std::vector<std::string> lines(1);
  for (wchar_t c : text) {
    if (c == L'\n') {
      lines.emplace_back();
    } else {
      // Code units above 0xff lose their high bits: 0x141 is drawn as byte 0x41.
      lines.back() += static_cast<char>(c & 0xff);
    }
  }
  return lines;
}

// XAllocNamedColor returns zero when the name is unknown or no cell can be allocated, and then the
// fallback pixel is used; on success the closest colour the screen can show is taken.
unsigned long namedColour(Display *display, int screen, const char *name, unsigned long fallback) {
  XColor exact, near;
  if (XAllocNamedColor(display, DefaultColormap(display, screen), name, &near, &exact))
    return near.pixel;
  return fallback;
}

// Window pixel coordinates computed once by layoutOf and read by drawBox, openWindow and the OK
// hit test.
struct BoxLayout {
  int width, height, lineHeight, ascent;
  int buttonX, buttonY;
};

struct BoxColours {
  unsigned long black, white, yellow, grey;
};

// Everything one shown box uses, from its display connection to its window.
struct WarningBox {
  Display *display;
  int screen;
  XFontStruct *font;
  std::vector<std::string> lines;
  BoxColours colours;
  BoxLayout layout;
  Window window;
  GC gc;
  Atom deleteWindow;
};

BoxColours boxColours(Display *display, int screen) {
  BoxColours colours;
  colours.black = BlackPixel(display, screen);
  colours.white = WhitePixel(display, screen);
  // Gold and light grey fall back to white, so on a display without them the sign and button are
  // white on white with black outlines.
  colours.yellow = namedColour(display, screen, "gold", colours.white);
  colours.grey = namedColour(display, screen, "light grey", colours.white);
  return colours;
}

// The sign on the left, the text beside it, the OK button centred below;
// never larger than the screen.
BoxLayout layoutOf(const WarningBox &box) {
  XFontStruct *font = box.font;
  BoxLayout layout;
  // Without the font, a 10-pixel ascent, a 14-pixel line and 6 pixels per character are assumed,
  // and drawBox's OK text falls back to the same 6-pixel guess.
  layout.ascent = font ? font->ascent : 10;
  layout.lineHeight = font ? font->ascent + font->descent + 1 : 14;
  int textWidth = 0;
  for (const std::string &line : box.lines)
    textWidth =
        std::max(textWidth, font ? XTextWidth(font, line.c_str(), static_cast<int>(line.size()))
                                 : static_cast<int>(line.size()) * 6);
  int textHeight = static_cast<int>(box.lines.size()) * layout.lineHeight;
  int screenWidth = DisplayWidth(box.display, box.screen);
  int screenHeight = DisplayHeight(box.display, box.screen);
  layout.width = std::min(screenWidth, margin * 3 + signSize + textWidth);
  layout.height =
      std::min(screenHeight, margin * 3 + std::max(signSize, textHeight) + buttonHeight);
  // With the example's 388 × 116 box the button sits at x (388 − 80) / 2 = 154 and y 116 − 16 − 26
  // = 74.
  layout.buttonX = (layout.width - buttonWidth) / 2;
  layout.buttonY = layout.height - margin - buttonHeight;
  return layout;
}

void drawBox(const WarningBox &box) {
  Display *display = box.display;
  Window window = box.window;
  GC gc = box.gc;
  const BoxLayout &layout = box.layout;
  const BoxColours &colours = box.colours;
  // The whole window is cleared first because drawBox runs again on every exposure and paints over
  // its earlier drawing.
  XSetForeground(display, gc, colours.white);
  XFillRectangle(display, window, gc, 0, 0, layout.width, layout.height);

  // Warning sign: a yellow triangle with an exclamation mark.
  XPoint triangle[3] = {
      {static_cast<short>(margin + signSize / 2), static_cast<short>(margin)},
      {static_cast<short>(margin), static_cast<short>(margin + signSize)},
      {static_cast<short>(margin + signSize), static_cast<short>(margin + signSize)}};
  XSetForeground(display, gc, colours.yellow);
  XFillPolygon(display, window, gc, triangle, 3, Convex, CoordModeOrigin);
  XSetForeground(display, gc, colours.black);
  XPoint outline[4] = {triangle[0], triangle[1], triangle[2], triangle[0]};
  XDrawLines(display, window, gc, outline, 4, CoordModeOrigin);
  // The mark's bar and dot offsets are fixed pixels chosen for a signSize of 40 and do not scale
  // with it.
  XFillRectangle(display, window, gc, margin + signSize / 2 - 2, margin + 12, 4, 16);
  XFillRectangle(display, window, gc, margin + signSize / 2 - 2, margin + 31, 4, 4);

  int textX = margin * 2 + signSize;
  // The first baseline sits one ascent below the margin, so the tops of the glyphs start at the
  // margin.
  int y = margin + layout.ascent;
  for (const std::string &line : box.lines) {
    XDrawString(display, window, gc, textX, y, line.c_str(), static_cast<int>(line.size()));
    y += layout.lineHeight;
  }

  XSetForeground(display, gc, colours.grey);
  XFillRectangle(display, window, gc, layout.buttonX, layout.buttonY, buttonWidth, buttonHeight);
  XSetForeground(display, gc, colours.black);
  XDrawRectangle(display, window, gc, layout.buttonX, layout.buttonY, buttonWidth, buttonHeight);
  int okWidth = box.font ? XTextWidth(box.font, "OK", 2) : 12;
  // The baseline goes half an ascent below the button's middle, which roughly centres the capitals
  // vertically.
  XDrawString(display, window, gc, layout.buttonX + (buttonWidth - okWidth) / 2,
              layout.buttonY + buttonHeight / 2 + layout.ascent / 2, "OK", 2);
  XFlush(display);
}

// The box's window centred on the screen, titled with the caption, closable
// by the window manager, with its graphics context; mapped and raised.
void openWindow(WarningBox &box, const std::wstring &caption) {
  Display *display = box.display;
  const BoxLayout &layout = box.layout;
  int screenWidth = DisplayWidth(display, box.screen);
  int screenHeight = DisplayHeight(display, box.screen);
  // Centred on the screen: a 388 × 116 box on a 1920 × 1080 screen is placed at (766, 482).
  box.window = XCreateSimpleWindow(display, RootWindow(display, box.screen),
                                   (screenWidth - layout.width) / 2,
                                   (screenHeight - layout.height) / 2, layout.width, layout.height,
                                   1, box.colours.black, box.colours.white);
  std::string captionBytes;
  // The title gets the same low-byte reduction as the text.
  for (wchar_t c : caption)
    captionBytes += static_cast<char>(c & 0xff);
  XStoreName(display, box.window, captionBytes.c_str());
  XClassHint classHint;
  char resName[] = "problem", resClass[] = "Problem";
  classHint.res_name = resName;
  classHint.res_class = resClass;
  XSetClassHint(display, box.window, &classHint);
  // Registering WM_DELETE_WINDOW makes the window manager's close arrive as a ClientMessage
  // handled in isStillOpenAfter.
  box.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, box.window, &box.deleteWindow, 1);
  // StructureNotifyMask is what delivers MapNotify for the focus grab and DestroyNotify for a
  // window destroyed from outside.
  XSelectInput(
      display, box.window,
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
  // When "fixed" could not be loaded, the GC keeps the server's default font.
  box.gc = XCreateGC(display, box.window, 0, nullptr);
  if (box.font)
    XSetFont(display, box.gc, box.font->fid);
  XMapRaised(display, box.window);
  XFlush(display);
}

// Handles one event of the box: redraws, takes the focus; false once the
// box is closed (Return, Enter, Escape or space, a click released on OK, the
// window manager's close, or the window gone).
bool isStillOpenAfter(const WarningBox &box, XEvent &event) {
  const BoxLayout &layout = box.layout;
  switch (event.type) {
    case Expose:
      // Only the last Expose of a burst has count 0, so a burst costs one full redraw.
      if (event.xexpose.count == 0)
        drawBox(box);
      return true;
    case MapNotify:
      // Without a window manager nobody gives us the focus: take it.
      XSetInputFocus(box.display, box.window, RevertToParent, CurrentTime);
      return true;
    case KeyPress: {
      // Index 0 is the keysym without modifiers, so Shift or Caps Lock does not change the match.
      KeySym key = XLookupKeysym(&event.xkey, 0);
      return !(key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space);
    }
    case ButtonRelease:
      // Only the release position is tested: a press elsewhere released inside OK also closes the
      // box.
      return !(event.xbutton.x >= layout.buttonX &&
               event.xbutton.x < layout.buttonX + buttonWidth &&
               event.xbutton.y >= layout.buttonY && event.xbutton.y < layout.buttonY + buttonHeight);
    case ClientMessage:
      // data.l[0] holds the protocol atom; other client messages keep the box open.
      return static_cast<Atom>(event.xclient.data.l[0]) != box.deleteWindow;
    case DestroyNotify:
      return false;
    default:
      return true;
  }
}

}  // namespace

bool showWarningBox(const std::wstring &text, const std::wstring &caption) {
  if (std::getenv(noMessageBoxVariable) != nullptr)
    return false;
  // Value-initialised, so pointers start null and the handles zero until assigned.
  WarningBox box{};
  box.display = XOpenDisplay(nullptr);
  if (box.display == nullptr)
    return false;
  box.screen = DefaultScreen(box.display);
  box.colours = boxColours(box.display, box.screen);
  box.font = XLoadQueryFont(box.display, "fixed");
  box.lines = splitLines(text);
  // The layout must exist before openWindow, which sizes and centres the window from it.
  box.layout = layoutOf(box);
  openWindow(box, caption);

  bool isOpen = true;
  while (isOpen) {
    XEvent event;
    // XNextEvent blocks, so the caller waits here until the box is closed.
    XNextEvent(box.display, &event);
    isOpen = isStillOpenAfter(box, event);
  }

  // GC and font are released before the window is destroyed and the connection closed; true means
  // a box was shown and dismissed.
  XFreeGC(box.display, box.gc);
  if (box.font)
    XFreeFont(box.display, box.font);
  XDestroyWindow(box.display, box.window);
  XCloseDisplay(box.display);
  return true;
}
