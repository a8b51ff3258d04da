// The renderer question through GLX: the LIBGL_ALWAYS_SOFTWARE switch that
// the GL library itself obeys, then the renderer query of the
// GLX_MESA_query_renderer extension, which needs no context.
#include "PlatformRenderer.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "VBO.h"

namespace {

bool isSoftwareForced() {
  const char *value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return value != NULL && value[0] != '\0' && std::strcmp(value, "0") != 0 &&
         std::strcmp(value, "false") != 0;
}

}  // namespace

bool platformIsSoftwareRenderer() {
  if (isSoftwareForced())
    return true;
  Display *display = XOpenDisplay(NULL);
  if (display == NULL)
    return false;
  int screen = DefaultScreen(display);
  bool isSoftware = false;
  if (isExtensionListed(glXQueryExtensionsString(display, screen), "GLX_MESA_query_renderer")) {
    PFNGLXQUERYRENDERERINTEGERMESAPROC queryRenderer =
        reinterpret_cast<PFNGLXQUERYRENDERERINTEGERMESAPROC>(glXGetProcAddressARB(
            reinterpret_cast<const GLubyte *>("glXQueryRendererIntegerMESA")));
    unsigned int isAccelerated = 1;
    if (queryRenderer != NULL &&
        queryRenderer(display, screen, 0, GLX_RENDERER_ACCELERATED_MESA, &isAccelerated))
      isSoftware = isAccelerated == 0;
  }
  XCloseDisplay(display);
  return isSoftware;
}
