#include "HeightMap.h"

#include <cstdio>

#include "DeviceManager.h"
#include "FatalReport.h"
#include "Image.h"
#include "ImageLoader.h"

HeightMap::~HeightMap() {
  release();
}

void HeightMap::release() {
  delete image;
  image = nullptr;
  pixels = nullptr;
  width = 0;
  height = 0;
}

bool HeightMap::readPngSize(const std::string &path, int64_t &pngWidth, int64_t &pngHeight) {
  // Signature (8 bytes), the first chunk's length and name "IHDR", then the
  // width and height as big-endian 32-bit numbers.
  FILE *file = std::fopen(path.c_str(), "rb");
  if (file == NULL)
    return false;
  unsigned char header[24];
  size_t got = std::fread(header, 1, sizeof(header), file);
  std::fclose(file);
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (got != sizeof(header))
    return false;
  for (int i = 0; i < 8; ++i)
    if (header[i] != signature[i])
      return false;
  if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R')
    return false;
  auto bigEndian = [&header](int at) {
    return (int64_t(header[at]) << 24) | (int64_t(header[at + 1]) << 16) |
           (int64_t(header[at + 2]) << 8) | int64_t(header[at + 3]);
  };
  pngWidth = bigEndian(16);
  pngHeight = bigEndian(20);
  return true;
}

bool HeightMap::load(const std::string &path) {
  int64_t declaredWidth = 0, declaredHeight = 0;
  // The image loader ends the program on a picture it cannot hold; a height
  // map a user dropped in is refused here instead, before it is decoded.
  if (readPngSize(path, declaredWidth, declaredHeight) &&
      !isImageSizeAccepted(declaredWidth, declaredHeight)) {
    printf(
        "Height map '%s' is %lld x %lld pixels; at most %d on a side and %lld pixels once "
        "stretched to powers of two are accepted\n",
        path.c_str(), static_cast<long long>(declaredWidth), static_cast<long long>(declaredHeight),
        maxImageSide, maxImagePixels);
    fflush(stdout);
    return false;
  }
  release();
  image = new Image(deviceManager, path, Image::verbose);
  pixels = image->getPixels();
  width = image->getWidth();
  height = image->getHeight();
  bytesPerPixel = image->getIsAlpha() ? 4 : 3;
  return true;
}

unsigned char HeightMap::red(int64_t x, int64_t y) const {
  ASSERT(x >= 0 && y >= 0 && x < width && y < height);
  return pixels[(x + y * width) * bytesPerPixel];
}
