// Xlib implementation of the key repetition request, through the keyboard
// extension's detectable auto-repeat.
#include "PlatformKeyboard.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

bool platformAskForRepeatsWithoutRelease() {
  Display *display = glXGetCurrentDisplay();
  if (display == nullptr)
    return false;
  Bool isSupported = False;
  XkbSetDetectableAutoRepeat(display, True, &isSupported);
  return isSupported == True;
}
