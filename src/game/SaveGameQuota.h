// What the script's save-games may take: the bytes of one save-game, and the
// bytes the save-games add to the game folder in one run of the program (a
// file written again only adds what it grew by). A save past either is
// refused before anything is written, so every file already saved stays as
// it was.
#pragma once

#include <cstddef>
#include <string>

class SaveGameQuota {
 public:
  SaveGameQuota(size_t maxFileBytes, size_t maxAddedBytes);

  // What replacing the file name with nbBytes adds to its folder.
  static size_t growthOf(const std::string &name, size_t nbBytes);
  // "" when a save-game of nbBytes that adds growth to the folder may be
  // written; else why not, as the console says it.
  std::string refusalOf(size_t nbBytes, size_t growth) const;
  // After a save that refusalOf let through was written.
  void recordAdded(size_t growth) { nbAddedBytes += growth; }
  // Whether a file this large may be read as a save-game.
  bool isLoadable(size_t nbBytes) const { return nbBytes <= maxFileBytes; }

  size_t addedBytes() const { return nbAddedBytes; }
  const size_t maxFileBytes;
  const size_t maxAddedBytes;

 private:
  size_t nbAddedBytes = 0;
};
