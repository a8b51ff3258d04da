// A WAV file through the sound loader the sound manager would pick: played
// through the audio library, or decoded and dropped when there is no device.
#include "FuzzCases.h"

#include <memory>

#include "FatalReportCatcher.h"
#include "FuzzEnvironment.h"
#include "SoundManager.h"
#include "Sound_OpenAL.h"
#include "Sound_Silent.h"

std::string fuzzWav(const uint8_t *data, size_t size) {
  SoundManager *sounds = FuzzEnvironment::soundManager();
  FuzzEnvironment::writeFile("fuzz.wav", data, size);
  FatalReportCatcher catcher;
  return catcher.reportOf([sounds] {
    std::unique_ptr<Sound_Abstract> sound;
    if (sounds->isSilent())
      sound.reset(Sound_Silent::load("fuzz.wav", true));
    else
      sound.reset(Sound_OpenAL::load("fuzz.wav"));
  });
}
