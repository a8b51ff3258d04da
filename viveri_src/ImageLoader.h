// The one entry of every picture: reads a PNG, JPEG or TGA file from the file
// system or the data pack and returns 8-bit RGB or RGBA pixels whose width
// and height are powers of two (stretching needs the GL context).
#pragma once

#include <string>

// Returns a new[] buffer the caller owns: width × height pixels, 3 bytes each,
// or 4 when isAlpha, rows back to back (PNG: top row first; JPEG: bottom row
// first; TGA: the file's rows reversed). Never returns without an image: a
// missing file, an unknown extension or an undecodable file ends the program.
unsigned char *loadImage(const std::string &path, int &height, int &width, bool &isAlpha,
                         bool verbose);

// Whether the path's ending names a format loadImage reads (".png", ".jpg",
// ".jpeg" in all lower or all upper case, ".tga" in any case).
bool isImageFileNameAccepted(const std::string &path);

// The smallest power of two that is at least size, never less than 2.
int powerOfTwoAtLeast(int size);

// The largest picture the decoders accept: at most 8192 pixels a side, and
// at most 16 million pixels (4096 x 4096) once stretched to powers of two.
// Checked before any pixel buffer is made, so that a damaged size never turns
// into a huge allocation or a stretch that takes seconds.
const int maxImageSide = 8192;
const long long maxImagePixels = 16LL << 20;
bool isImageSizeAccepted(long long width, long long height);
// "WxH", for the decoders' refusal messages.
std::string imageSizeText(long long width, long long height);
