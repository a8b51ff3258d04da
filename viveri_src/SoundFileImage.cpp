// Sound file bytes and their size checks.
#include "SoundFileImage.h"

#include "DataPack.h"
#include "FatalReport.h"
#include "LittleEndian.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

uint32_t bigEndian32(const unsigned char *bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Zero bytes after the image (see data()).
const size_t paddingBytes = 64;

std::string riffDamage(const unsigned char *bytes, size_t size) {
  size_t position = 12;
  while (size - position >= 8) {
    std::string name(reinterpret_cast<const char *>(&bytes[position]), 4);
    uint32_t length = littleEndian32(&bytes[position + 4]);
    position += 8;
    size_t left = size - position;
    if (length > left)
      return "the \"" + name + "\" chunk claims " + std::to_string(length) + " bytes but only " +
             std::to_string(left) + " follow";
    // The decoder stops at the samples; what follows them is not read.
    if (name == "data")
      return "";
    // Chunks start on even bytes: an odd-sized one is followed by a pad
    // byte, which the decoder skips too.
    if (length % 2 == 1 && left > length)
      ++length;
    position += length;
  }
  return "no data chunk inside the file";
}

std::string auDamage(const unsigned char *bytes, size_t size) {
  uint32_t dataOffset = bigEndian32(&bytes[4]);
  uint32_t dataSize = bigEndian32(&bytes[8]);
  if (dataOffset > size)
    return "the samples start at byte " + std::to_string(dataOffset) + " beyond the file's end";
  // All ones: the samples run to the end of the file.
  if (dataSize != 0xFFFFFFFFu && dataSize > size - dataOffset)
    return "the header claims " + std::to_string(dataSize) + " bytes of samples but only " +
           std::to_string(size - dataOffset) + " follow";
  return "";
}

}  // namespace

SoundFileImage::SoundFileImage(const std::string &fileName) : size(0) {
  if (dataPack != nullptr) {
    int entrySize = 0;
    FILE *fileDesc = dataPack->openEntry(fileName, entrySize);
    ASSERT_MESSAGE(fileDesc != NULL, "Sound missing in datapack");
    size = entrySize > 0 ? static_cast<size_t>(entrySize) : 0;
    bytes.assign(size + paddingBytes, 0);
    bool isEntryRead = fread(bytes.data(), 1, size, fileDesc) == size;
    std::string readMessage = fileName + ": the data pack entry could not be read";
    ASSERT_MESSAGE(isEntryRead, readMessage.c_str());
    return;
  }
  // Plain reads: a folder opens but reads nothing, and the decoder then
  // names the error.
  std::unique_ptr<FILE, int (*)(FILE *)> file(fopen(fileName.c_str(), "rb"), fclose);
  if (file != nullptr) {
    unsigned char block[65536];
    size_t count = 0;
    while ((count = fread(block, 1, sizeof block, file.get())) > 0)
      bytes.insert(bytes.end(), block, block + count);
  }
  size = bytes.size();
  bytes.resize(size + paddingBytes, 0);
}

std::string SoundFileImage::findDamage() const {
  if (size >= 12 && memcmp(bytes.data(), "RIFF", 4) == 0 &&
      memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return riffDamage(bytes.data(), size);
  if (size >= 24 && memcmp(bytes.data(), ".snd", 4) == 0)
    return auDamage(bytes.data(), size);
  return "";
}
