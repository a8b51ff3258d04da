// Save-game bytes, their checks, and the crash-safe file write.
#include "SaveGame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Camera.h"
#include "FatalReport.h"
#include "GlobalVarTable.h"
#include "PlatformFile.h"
#include "SaveGameQuota.h"
#include "Player.h"
#include "Scene3D.h"
#include "World.h"

namespace {

// The player block is three position floats, then heading, pitch and movement type, 4 bytes each,
// so 24 bytes; the global variables start at this offset.
const size_t playerBytes = 24;

// Writes the least significant byte first, so the file is little-endian whatever the host's byte
// order: 0x01020304 appends 04 03 02 01.
void appendUint32(std::string &bytes, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Copies the float's bit pattern with memcpy, so the exact value comes back on reading;
// parseSaveGame refuses values that are not finite.
void appendFloat(std::string &bytes, float value) {
  uint32_t v;
  memcpy(&v, &value, 4);
  appendUint32(bytes, v);
}

// Undoes appendUint32; the caller keeps offset + 4 within bytes. Each char goes through unsigned
// char so that bytes above 0x7F do not sign-extend into the higher bits.
uint32_t readUint32(const std::string &bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return v;
}

float readFloat(const std::string &bytes, size_t offset) {
  uint32_t v = readUint32(bytes, offset);
  float value;
  memcpy(&value, &v, 4);
  return value;
}


}  // namespace

// The fields follow the same order and offsets that parseSaveGame reads, and the variable table
// appends its own bytes after the 24th.
std::string buildSaveGame(const SaveGamePlayer &player, const GlobalVarTable &vars) {
  std::string bytes;
  appendFloat(bytes, player.position.x());
  appendFloat(bytes, player.position.y());
  appendFloat(bytes, player.position.z());
  appendFloat(bytes, player.heading);
  appendFloat(bytes, player.pitch);
  appendUint32(bytes, static_cast<uint32_t>(player.mvtType));
  vars.saveGlobalVars(bytes);
  return bytes;
}

// Everything is read into locals, and player and vars change only once every check has passed, so
// a damaged file leaves both as they were.
bool parseSaveGame(const std::string &bytes, SaveGamePlayer &player, GlobalVarTable &vars) {
  // Guards every fixed-offset read below; the last one takes bytes 20 to 23.
  if (bytes.size() < playerBytes)
    return false;
  SaveGamePlayer read;
  read.position = Float3(readFloat(bytes, 0), readFloat(bytes, 4), readFloat(bytes, 8));
  read.heading = readFloat(bytes, 12);
  read.pitch = readFloat(bytes, 16);
  read.mvtType = static_cast<int32_t>(readUint32(bytes, 20));
  float numbers[5] = {read.position.x(), read.position.y(), read.position.z(), read.heading,
                      read.pitch};
  for (float number : numbers)
    if (!std::isfinite(number))
      return false;
  // Only movement types 0 to 3 pass. A stored pattern such as 0xFFFFFFFF becomes -1 through the
  // cast and is refused here.
  if (read.mvtType < 0 || read.mvtType > 3)
    return false;
  GlobalVarTable table;
  const unsigned char *rest = reinterpret_cast<const unsigned char *>(bytes.data()) + playerBytes;
  // The variable block is parsed into a fresh table, so a failure partway leaves vars untouched.
  if (!GlobalVarTable::parseGlobalVars(rest, bytes.size() - playerBytes, table))
    return false;
  player = read;
  vars.replaceWith(table);
  return true;
}

bool writeFileAtomically(const std::string &name, const std::string &bytes) {
  if (name.empty())
    return false;
  std::vector<unsigned char> content(bytes.begin(), bytes.end());
  // Only previousKept counts as failure; any other result of replaceFileSafely is taken as a
  // success.
  return replaceFileSafely(name, content) != FileReplaceResult::previousKept;
}

// fstat turns away directories and other non-regular files. The read loop takes 64 KiB chunks
// until read returns 0, and bytes is swapped in only at the end, so it changes only on success.
bool readWholeFile(const std::string &name, std::string &bytes) {
  int fd = open(name.c_str(), O_RDONLY);
  if (fd < 0)
    return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0)
      break;
    content.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  bytes.swap(content);
  return true;
}

// The quota is checked before the write and charged only after it succeeds, so a refused or failed
// save costs nothing. Growth is measured against the file as it is now: rewriting a 100-byte save
// with 120 bytes charges 20.
void saveGameFile(const std::string &name, World *world, SaveGameQuota &quota) {
  // The game loop's lines come once a frame at most: not limited in rate.
  printf("Saving game into file %s\n", name.c_str());
  fflush(stdout);
  SaveGamePlayer player;
  player.position = world->player->getPosition();
  player.heading = scene3D->camera->heading;
  player.pitch = scene3D->camera->pitch;
  player.mvtType = world->player->mvtType;
  std::string bytes = buildSaveGame(player, globalVarTable);
  size_t growth = SaveGameQuota::growthOf(name, bytes.size());
  std::string refusal = quota.refusalOf(bytes.size(), growth);
  if (!refusal.empty()) {
    printf("Refused save-game %s: %s; nothing was saved\n", name.c_str(), refusal.c_str());
    fflush(stdout);
    return;
  }
  if (!writeFileAtomically(name, bytes)) {
    printf("Cannot write the save-game file %s: %s; nothing was saved\n", name.c_str(),
           strerror(errno));
    fflush(stdout);
    return;
  }
  quota.recordAdded(growth);
}

void loadGameFile(const std::string &name, World *world, const SaveGameQuota &quota) {
  std::string bytes;
  // A name that cannot be opened (or is not a file) is dropped silently.
  if (!fileExists(name))
    return;
  struct stat info;
  // When stat fails, the size check is skipped and readWholeFile decides.
  if (stat(name.c_str(), &info) == 0 && !quota.isLoadable(static_cast<size_t>(info.st_size))) {
    printf("Refused save-game %s: it takes %lld bytes, more than the %zu a save-game may take; "
           "nothing was loaded\n",
           name.c_str(), static_cast<long long>(info.st_size), quota.maxFileBytes);
    fflush(stdout);
    return;
  }
  if (!readWholeFile(name, bytes))
    return;
  printf("Loading game from file %s\n", name.c_str());
  fflush(stdout);
  SaveGamePlayer player;
  if (!parseSaveGame(bytes, player, globalVarTable)) {
    printf("The save-game file %s is damaged; nothing was loaded\n", name.c_str());
    fflush(stdout);
    return;
  }
  // Reached only after parseSaveGame has succeeded, and by then it has already replaced
  // globalVarTable.
  world->player->setPosition(player.position);
  scene3D->camera->setHeading(player.heading);
  scene3D->camera->setPitch(player.pitch);
  // The speeds keep their values.
  world->player->mvtType = player.mvtType;
}
