// The script's global variables: signed 32-bit integers by name, ordered by
// plain byte-wise comparison of the names. They travel in save-games right
// after the player's values as a count, then per entry the name's length,
// the name's bytes and the value (little-endian 32-bit fields).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class GlobalVarTable {
 public:
  void clearGlobalVars();
  void setGlobalVar(const std::string &name, int32_t value);
  // 0 when the name has no entry; no entry is created.
  int32_t getGlobalVar(const std::string &name) const;
  // Adds with 32-bit wrap-around, creating the entry with delta when absent.
  int32_t addToGlobalVar(const std::string &name, int32_t delta);

  // Appends the save-game block to bytes.
  void saveGlobalVars(std::string &bytes) const;
  // Reads a block into a new table. A file that ends early gives the count 0,
  // a length 0 or a value -1 where the field is missing; a negative length or
  // one beyond the bytes left is damage: false, and table is untouched.
  static bool parseGlobalVars(const unsigned char *data, size_t size, GlobalVarTable &table);
  // Takes the other table's entries (a loaded save-game), its limits kept.
  void replaceWith(GlobalVarTable &other);

  // Whether setting the name keeps the table within its limits: true for a
  // name it holds; for a new one, room for one more entry and its bytes.
  bool hasRoomFor(const char *name, size_t length) const;
  // The names' bytes and 4 a value.
  size_t nbBytes() const { return nbNameAndValueBytes; }

  // A script's table is bounded (a script making names in a loop would
  // otherwise fill the memory); the game's figures are the script limits'.
  size_t maxNbVars = SIZE_MAX;
  size_t maxBytes = SIZE_MAX;

  // Read it freely; changed only through the operations above.
  std::map<std::string, int32_t> vars;

 private:
  void recount();
  size_t nbNameAndValueBytes = 0;
};

extern GlobalVarTable globalVarTable;
