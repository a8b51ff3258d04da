// The bounds of the script's save-games.
#include "SaveGameQuota.h"

#include <sys/stat.h>

SaveGameQuota::SaveGameQuota(size_t maxFileBytes, size_t maxAddedBytes)
    : maxFileBytes(maxFileBytes), maxAddedBytes(maxAddedBytes) {}

// A missing or non-regular file counts as 0 old bytes. A file that shrinks gives 0 and not a
// wrapped value: 80 bytes over a 100-byte file gives 0.
size_t SaveGameQuota::growthOf(const std::string &name, size_t nbBytes) {
  struct stat info;
  size_t oldBytes = 0;
  if (stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    oldBytes = static_cast<size_t>(info.st_size);
  return nbBytes > oldBytes ? nbBytes - oldBytes : 0;
}

std::string SaveGameQuota::refusalOf(size_t nbBytes, size_t growth) const {
  if (nbBytes > maxFileBytes)
    return "it would take " + std::to_string(nbBytes) + " bytes, more than the " +
           std::to_string(maxFileBytes) + " a save-game may take";
  // The remaining allowance is computed as a difference. recordAdded only adds growth that passed
  // this test, so nbAddedBytes never exceeds maxAddedBytes.
  if (growth > maxAddedBytes - nbAddedBytes)
    return "the save-games of this run would add more than the " + std::to_string(maxAddedBytes) +
           " bytes they may add to the game folder";
  return "";
}
