// PNG, JPEG and TGA files through the one picture entry, stretch included
// (which needs the GL context).
#include "FuzzCases.h"

#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "ImageLoader.h"

namespace {

std::string fuzzImage(const uint8_t *data, size_t size, const std::string &fileName) {
  FuzzEnvironment::openDevice();
  FuzzEnvironment::writeFile(fileName, data, size);
  unsigned char *pixels = nullptr;
  FatalReportCatcher catcher;
  std::string report = catcher.reportOf([&pixels, &fileName] {
    int width = 0;
    int height = 0;
    bool isAlpha = false;
    pixels = loadImage(fileName, height, width, isAlpha, false);
    // Every pixel of the answer must be readable.
    size_t nbBytes = size_t(width) * size_t(height) * (isAlpha ? 4 : 3);
    unsigned sum = 0;
    for (size_t i = 0; i < nbBytes; ++i)
      sum += pixels[i];
    (void)sum;
  });
  delete[] pixels;
  return report;
}

}  // namespace

std::string fuzzPng(const uint8_t *data, size_t size) {
  return fuzzImage(data, size, "fuzz.png");
}

std::string fuzzJpeg(const uint8_t *data, size_t size) {
  return fuzzImage(data, size, "fuzz.jpg");
}

std::string fuzzTga(const uint8_t *data, size_t size) {
  return fuzzImage(data, size, "fuzz.tga");
}
