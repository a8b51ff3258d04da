// Image loading: input from the file system or the data pack, the decoder
// chosen by the path's ending, TGA rows reversed, and the stretch to powers of
// two with GLU. Decoders: PngDecoder, JpegDecoder, TgaDecoder.
#include "ImageLoader.h"

#include "DataPack.h"
#include "FatalReport.h"
#include "JpegDecoder.h"
#include "PngDecoder.h"
#include "TgaDecoder.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

enum class ImageFormat { jpeg, png, tga, unknown };

// The last strlen(ending) characters are compared case-sensitively. The size check keeps the start
// index from wrapping for short paths.
bool endsWith(const std::string &path, const char *ending) {
  size_t length = strlen(ending);
  return path.size() >= length && path.compare(path.size() - length, length, ending) == 0;
}

// JPEG and PNG endings count in all lower or all upper case only; TGA in any mix.
ImageFormat chooseFormat(const std::string &path) {
  // The size checks need at least one character before the extension: "a.jpg" passes, but a bare
  // ".jpg" or ".png" does not. A bare ".tga" (size 4) does pass.
  if ((path.size() >= 5 && (endsWith(path, ".jpg") || endsWith(path, ".JPG"))) ||
      (path.size() >= 6 && (endsWith(path, ".jpeg") || endsWith(path, ".JPEG"))))
    return ImageFormat::jpeg;
  if (path.size() > 4 && (endsWith(path, ".png") || endsWith(path, ".PNG")))
    return ImageFormat::png;
  if (path.size() >= 4) {
    // Only the last four characters are upper-cased, so ".Tga" and ".tGA" both match.
    std::string ending = path.substr(path.size() - 4);
    for (char &c : ending)
      c = (char)toupper((unsigned char)c);
    if (ending == ".TGA")
      return ImageFormat::tga;
  }
  return ImageFormat::unknown;
}

// A null buffer goes to the fatal report, so callers always get a usable pointer.
unsigned char *newPixels(size_t count) {
  unsigned char *pixels = new (std::nothrow) unsigned char[count];
  if (pixels == nullptr)
    FATAL("loadImage : not enough memory for the image");
  return pixels;
}

// TGA rows are handed on in the reverse of the file's order.
unsigned char *reverseRows(unsigned char *pixels, int width, int height, int bytesPerPixel) {
  // Output row i is input row height-1-i: for height 3, rows 0, 1, 2 come from rows 2, 1, 0. The
  // input buffer is freed and the new one returned.
  size_t rowBytes = size_t(width) * bytesPerPixel;
  unsigned char *reversed = newPixels(rowBytes * height);
  for (int i = 0; i < height; i++)
    memcpy(reversed + size_t(i) * rowBytes, pixels + size_t(height - 1 - i) * rowBytes, rowBytes);
  delete[] pixels;
  return reversed;
}

// Our buffers are tightly packed, so GLU must not pad rows to 4 bytes; the
// caller's pixel store alignment is restored afterwards.
unsigned char *stretch(unsigned char *pixels, int width, int height, int newWidth, int newHeight,
                       bool isAlpha) {
  const int bytesPerPixel = isAlpha ? 4 : 3;
  unsigned char *stretched = newPixels(size_t(newWidth) * newHeight * bytesPerPixel);
  GLint packAlignment = 4;
  GLint unpackAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint scaleres = gluScaleImage(isAlpha ? GL_RGBA : GL_RGB, width, height, GL_UNSIGNED_BYTE,
                                 pixels, newWidth, newHeight, GL_UNSIGNED_BYTE, stretched);
  // Both alignments are restored before the result is checked. A failed scale that leaves through
  // a test handler's throw therefore does not leave them at 1.
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  ASSERT(scaleres == 0);
  delete[] pixels;
  return stretched;
}

}  // namespace

bool isImageFileNameAccepted(const std::string &path) {
  return chooseFormat(path) != ImageFormat::unknown;
}

// Sides are bounded first, so the int casts cannot overflow. Example: 5000×3000 stretches to
// 8192×4096 = 33,554,432 pixels and is refused, while 4096×4096 gives exactly 16,777,216 and
// passes. A zero side counts as 2.
bool isImageSizeAccepted(long long width, long long height) {
  if (width < 0 || height < 0 || width > maxImageSide || height > maxImageSide)
    return false;
  long long stretchedPixels = static_cast<long long>(powerOfTwoAtLeast(static_cast<int>(width))) *
                              powerOfTwoAtLeast(static_cast<int>(height));
  return stretchedPixels <= maxImagePixels;
}

std::string imageSizeText(long long width, long long height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

int powerOfTwoAtLeast(int size) {
  // Doubling starts from 2: 5 gives 8, 8 stays 8, and 0, 1 and 2 all give 2.
  int power = 2;
  while (power < size)
    power *= 2;
  return power;
}

unsigned char *loadImage(const std::string &path, int &height, int &width, bool &isAlpha,
                         bool verbose) {
  if (verbose) {
    printf("Loading image '%s%s ...", path.c_str(), dataPack != nullptr ? "' from data pack" : "'");
    fflush(stdout);
  }

  FILE *file = nullptr;
  // A file of our own is closed also when a decoder's check fails.
  std::unique_ptr<FILE, int (*)(FILE *)> ownFile(nullptr, fclose);
  // A data pack handle is never given to ownFile, so it is left open here. The entry size the pack
  // reports is not used.
  if (dataPack != nullptr) {
    int size = 0;
    file = dataPack->openEntry(path, size);
    if (file == nullptr)
      FATAL(("loadImage: can't find " + path + " in data pack").c_str());
  } else {
    file = fopen(path.c_str(), "rb");
    if (file == nullptr)
      FATAL(("loadImage: can't open '" + path + "'").c_str());
    ownFile.reset(file);
  }

  unsigned char *pixels = nullptr;
  int decodedWidth = 0;
  int decodedHeight = 0;
  bool decodedAlpha = false;
  // The format comes from the path, not the file's contents. It is chosen only after the file is
  // opened, so a missing file with an unknown ending reports the missing file.
  switch (chooseFormat(path)) {
    case ImageFormat::jpeg:
      pixels = loadJpeg(file, decodedWidth, decodedHeight, verbose);
      break;
    case ImageFormat::png:
      pixels = loadPng(file, decodedWidth, decodedHeight, decodedAlpha, verbose);
      break;
    case ImageFormat::tga:
      pixels = loadTga(file, decodedWidth, decodedHeight, decodedAlpha);
      if (pixels == nullptr)
        FATAL(("loadImage : no image decoded from " + path).c_str());
      if (verbose) {
        printf("(tga)");
        fflush(stdout);
      }
      // TGA buffers use 3 or 4 bytes per pixel, following the alpha flag the decoder reports.
      pixels = reverseRows(pixels, decodedWidth, decodedHeight, decodedAlpha ? 4 : 3);
      break;
    case ImageFormat::unknown:
      FATAL(("loadImage : File format not recognised" + path).c_str());
  }
  // The file is closed before any stretch, since the pixels are already in memory.
  ownFile.reset();

  // Example: a 300×200 picture becomes 512×256 and is stretched, while a 256×256 one is returned
  // as decoded.
  int newWidth = powerOfTwoAtLeast(decodedWidth);
  int newHeight = powerOfTwoAtLeast(decodedHeight);
  bool isStretched = newWidth != decodedWidth || newHeight != decodedHeight;
  if (isStretched)
    pixels = stretch(pixels, decodedWidth, decodedHeight, newWidth, newHeight, decodedAlpha);

  // Outputs are written only once the final buffer exists. Height comes before width in the
  // parameter list.
  width = newWidth;
  height = newHeight;
  isAlpha = decodedAlpha;
  if (verbose) {
    if (isStretched)
      printf(" (image was streched) ");
    printf("... done (width=%d height=%d isAlpha=%d)\n", width, height, isAlpha ? 1 : 0);
    fflush(stdout);
  }
  return pixels;
}
