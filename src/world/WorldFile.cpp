// Byte-order independent field access for the world file.
#include "WorldFile.h"

#include <cmath>
#include <cstring>

#include "FatalReport.h"
#include "LittleEndian.h"
#include "PlatformFile.h"

namespace {

// The world file being loaded: its size, known once, and its read position,
// advanced by every read here (asking the stream would cost a system call).
FILE *sizedFile = NULL;
// -1 while no world file is being loaded; bytesLeftInFile only uses this size for the stream given
// to startReadingWorldFile.
int64_t sizedFileSize = -1;
int64_t sizedFilePosition = 0;

}  // namespace

// The position starts at wherever the stream already is, so loading may begin after a header has
// been read.
void startReadingWorldFile(FILE *fd) {
  sizedFile = fd;
  sizedFileSize = platformFileSize(fd);
  sizedFilePosition = ftell(fd);
}

// The position is left as it is; the next start sets it again from the stream.
void stopReadingWorldFile() {
  sizedFile = NULL;
  sizedFileSize = -1;
}

// A zero-size request writes nothing, so an empty list costs no stream call.
void writeBytes(FILE *fd, const void *data, size_t size) {
  if (size > 0)
    fwrite(data, 1, size, fd);
}

// The lowest byte goes first, so the file has the same bytes on any host: 0x01020304 is written as
// 04 03 02 01.
void writeInt32(FILE *fd, int32_t value) {
  uint32_t bits = static_cast<uint32_t>(value);
  unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                            static_cast<unsigned char>(bits >> 16),
                            static_cast<unsigned char>(bits >> 24)};
  writeBytes(fd, bytes, 4);
}

// The float's bit pattern is copied unchanged and stored as an int32, which readFloat undoes.
void writeFloat(FILE *fd, float value) {
  int32_t bits;
  memcpy(&bits, &value, 4);
  writeInt32(fd, bits);
}

void writeInt3(FILE *fd, const Int3 &value) {
  for (unsigned i = 0; i < 3; ++i)
    writeInt32(fd, value[i]);
}

void writeFloat3(FILE *fd, const Float3 &value) {
  for (unsigned i = 0; i < 3; ++i)
    writeFloat(fd, value[i]);
}

// Each point takes 12 bytes laid out as three writeFloat calls would lay them: 1000 points make
// one 12000-byte write.
void writeFloat3s(FILE *fd, const std::vector<Float3> &points) {
  std::vector<unsigned char> bytes(points.size() * 12);
  unsigned char *out = bytes.data();
  for (const Float3 &point : points)
    for (unsigned i = 0; i < 3; ++i) {
      uint32_t bits;
      float value = point[i];
      memcpy(&bits, &value, 4);
      for (int b = 0; b < 4; ++b)
        *out++ = static_cast<unsigned char>(bits >> (8 * b));
    }
  writeBytes(fd, bytes.data(), bytes.size());
}

void writeByte(FILE *fd, unsigned char value) {
  writeBytes(fd, &value, 1);
}

// Reads an exact number of bytes or ends the program, naming the field.
void readBytes(FILE *fd, void *data, size_t size, const char *what) {
  // A world file is read in millions of 4-byte fields by one thread: the
  // stream's lock would cost more than the copy.
#ifdef __GLIBC__
  size_t nbRead = size > 0 ? fread_unlocked(data, 1, size, fd) : 0;
#else
  size_t nbRead = size > 0 ? fread(data, 1, size, fd) : 0;
#endif
  // The tracked position advances by the bytes actually read, even on a short read, before the
  // failure is reported.
  if (fd == sizedFile)
    sizedFilePosition += static_cast<int64_t>(nbRead);
  if (nbRead != size) {
    std::string message = std::string("world file truncated or unreadable while reading ") + what;
    ASSERT_MESSAGE(nbRead == size, message.c_str());
  }
}

// Reads the four bytes in writeInt32's order and converts them with littleEndian32.
int32_t readInt32(FILE *fd, const char *what) {
  unsigned char bytes[4];
  readBytes(fd, bytes, 4, what);
  return static_cast<int32_t>(littleEndian32(bytes));
}

// NaN and infinities are refused, so every float a loader receives is finite.
float readFloat(FILE *fd, const char *what) {
  int32_t bits = readInt32(fd, what);
  float value;
  memcpy(&value, &bits, 4);
  bool isFinite = std::isfinite(value);
  if (!isFinite) {
    std::string message = std::string("world file damaged: ") + what + " is not a finite number";
    ASSERT_MESSAGE(isFinite, message.c_str());
  }
  return value;
}

Int3 readInt3(FILE *fd, const char *what) {
  Int3 value;
  for (unsigned i = 0; i < 3; ++i)
    value[i] = readInt32(fd, what);
  return value;
}

Float3 readFloat3(FILE *fd, const char *what) {
  Float3 value;
  for (unsigned i = 0; i < 3; ++i)
    value[i] = readFloat(fd, what);
  return value;
}

unsigned char readByte(FILE *fd, const char *what) {
  unsigned char value = 0;
  readBytes(fd, &value, 1, what);
  return value;
}

// For the tracked stream the answer is clamped at 0, so it is never negative.
int64_t bytesLeftInFile(FILE *fd) {
  if (fd == sizedFile)
    return sizedFilePosition < sizedFileSize ? sizedFileSize - sizedFilePosition : 0;
  return bytesLeftBefore(fd, platformFileSize(fd));
}

void checkCountFits(FILE *fd, int64_t count, int64_t itemSize, const char *what) {
  int64_t left = bytesLeftInFile(fd);
  // Dividing what is left, instead of multiplying count by itemSize, cannot overflow: 100 bytes
  // left and 16-byte items allow at most 6, so a count of 7 is refused; a non-positive itemSize
  // only checks the sign.
  bool isCountPossible = count >= 0 && (itemSize <= 0 ? true : count <= left / itemSize);
  if (!isCountPossible) {
    std::string message = std::string("world file damaged: ") + what + " of " +
                          std::to_string(count) + " does not fit in the " + std::to_string(left) +
                          " bytes left";
    ASSERT_MESSAGE(isCountPossible, message.c_str());
  }
}
