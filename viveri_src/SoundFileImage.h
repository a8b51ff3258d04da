// The bytes of a sound file, from the data pack when one is open, else from
// the file system, and the check of the sizes in its header: the decoder
// allocates what a chunk claims before reading it and reads chunk headers
// without looking at the end of a memory image, so a damaged file must be
// refused before the decoder sees it.
#pragma once

#include <string>
#include <vector>

class SoundFileImage {
 public:
  // Reads the whole file (or pack entry). A missing pack entry is fatal
  // ("Sound missing in datapack"); a file that cannot be read leaves the
  // image empty, and the decoder, asked for the file by name, names the error.
  explicit SoundFileImage(const std::string &fileName);

  // "" when every size the decoder trusts fits in the bytes; else what is
  // wrong. A RIFF WAVE file must reach its data chunk with every chunk inside
  // the file; the AU header's offset and size must lie inside the file.
  std::string findDamage() const;

  // For the decoder's memory entry: the bytes, followed by zero bytes that
  // are not counted in size, so a read a little past the end stays inside.
  const unsigned char *data() const { return bytes.data(); }
  size_t size;

 private:
  std::vector<unsigned char> bytes;
};
