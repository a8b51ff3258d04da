// The silent sound: the WAV file is decoded so a broken file is still
// reported, then the samples are dropped.
#include "Sound_Silent.h"

#include "DataPack.h"
#include "FatalReport.h"
#include "SoundFileImage.h"

#include <AL/alut.h>
#include <cstdlib>

Sound_Silent *Sound_Silent::load(const std::string &fileName, bool isChecked) {
  if (!isChecked)
    return new Sound_Silent();
  ALenum format = 0;
  ALsizei size = 0;
  ALfloat frequency = 0.0f;
  void *samples = nullptr;
  SoundFileImage image(fileName);
  std::string damage = image.findDamage();
  if (!damage.empty()) {
    std::string message = fileName + ": " + damage;
    ASSERT_MESSAGE(false, message.c_str());
  }
  // From the file system the decoder reads the file itself.
  if (dataPack != nullptr)
    samples = alutLoadMemoryFromFileImage(image.data(), static_cast<ALsizei>(image.size), &format,
                                          &size, &frequency);
  else
    samples = alutLoadMemoryFromFile(fileName.c_str(), &format, &size, &frequency);
  if (samples == nullptr) {
    std::string message = fileName + ": " + alutGetErrorString(alutGetError());
    ASSERT_MESSAGE(false, message.c_str());
  }
  free(samples);
  return new Sound_Silent();
}

void Sound_Silent::play(bool waitUntilDone) {
  (void)waitUntilDone;
}

void Sound_Silent::setSourceDistance(uint8_t value) {
  (void)value;
}

bool Sound_Silent::isPlaying() {
  return false;
}
