// The window's screenshot: the back buffer read once a frame is drawn,
// turned the right way up and written as a new PNG file.
#include "WindowScreenshot.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "DeviceManager.h"
#include "FatalReport.h"
#include "Scene2D.h"

namespace {

bool exists(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// libpng's errors come back here as a false result.
bool writeRows(png_structp png, png_infop info, FILE *file, int width, int height,
               const unsigned char *rgbRowsFromTop) {
  if (setjmp(png_jmpbuf(png)) != 0)
    return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<unsigned char *>(rgbRowsFromTop) +
                           static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  png_write_end(png, NULL);
  return true;
}

}  // namespace

int WindowScreenshot::nbRequests = 0;

void WindowScreenshot::request() {
  ++nbRequests;
}

void WindowScreenshot::saveRequested() {
  for (; nbRequests > 0; --nbRequests)
    save();
}

std::string WindowScreenshot::freeFileName(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  std::string base = std::string(folder) + "/cubeworld-" + stamp;
  std::string name = base + ".png";
  for (int number = 2; exists(name); ++number)
    name = base + "-" + std::to_string(number) + ".png";
  return name;
}

bool WindowScreenshot::writePng(const std::string &path, int width, int height,
                                const unsigned char *rgbRowsFromTop) {
  // Created here or not at all: a file of that name is never replaced.
  int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (descriptor < 0)
    return false;
  FILE *file = fdopen(descriptor, "wb");
  if (file == NULL) {
    close(descriptor);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
  bool isWritten = info != NULL && writeRows(png, info, file, width, height, rgbRowsFromTop);
  png_destroy_write_struct(&png, &info);
  isWritten = std::fclose(file) == 0 && isWritten;
  if (!isWritten)
    std::remove(path.c_str());
  return isWritten;
}

bool WindowScreenshot::save() {
  const int width = scene2D->windowSize.x(), height = scene2D->windowSize.y();
  std::vector<unsigned char> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  std::vector<unsigned char> flipped(rows.size());
  // The frame as drawn, before the buffer swap shows it.
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy(rows.begin() + static_cast<long>(rowBytes * static_cast<size_t>(height - 1 - y)),
              rows.begin() + static_cast<long>(rowBytes * static_cast<size_t>(height - y)),
              flipped.begin() + static_cast<long>(rowBytes * static_cast<size_t>(y)));
  mkdir(folder, 0755);
  std::string name = freeFileName(std::time(nullptr));
  if (!writePng(name, width, height, flipped.data())) {
    printf("Could not write screenshot '%s'\n", name.c_str());
    fflush(stdout);
    return false;
  }
  printf("Screenshot saved to '%s'\n", name.c_str());
  fflush(stdout);
  return true;
}
