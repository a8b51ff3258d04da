// The global variable table and its save-game block.
#include "GlobalVarTable.h"

#include <algorithm>
#include <cstring>

GlobalVarTable globalVarTable;

namespace {

// Little-endian: 258 appends the bytes 2, 1, 0, 0.
void appendInt32(std::string &bytes, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// False when fewer than four bytes are left.
bool readInt32(const unsigned char *data, size_t size, size_t &offset, int32_t &value) {
  // size - offset is the count of bytes left after offset.
  if (size - offset < 4)
    return false;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(data[offset + i]) << (8 * i);
  offset += 4;
  value = static_cast<int32_t>(v);
  return true;
}

}  // namespace

void GlobalVarTable::clearGlobalVars() {
  vars.clear();
  nbNameAndValueBytes = 0;
}

// Bytes are counted only for a new name. Overwriting a value leaves the count unchanged.
void GlobalVarTable::setGlobalVar(const std::string &name, int32_t value) {
  auto inserted = vars.emplace(name, value);
  if (inserted.second)
    nbNameAndValueBytes += name.size() + sizeof(int32_t);
  else
    inserted.first->second = value;
}

bool GlobalVarTable::hasRoomFor(const char *name, size_t length) const {
  if (vars.find(std::string(name, length)) != vars.end())
    return true;
  // The std::min keeps the subtraction from wrapping when the count already exceeds maxBytes. With
  // maxBytes 100 and a count of 96, a one-byte name needs 5 and is refused.
  return vars.size() < maxNbVars && length + sizeof(int32_t) <= maxBytes - std::min(maxBytes, nbNameAndValueBytes);
}

void GlobalVarTable::replaceWith(GlobalVarTable &other) {
  // After the swap each table holds the other's entries, so both recount. The limits are not
  // swapped.
  vars.swap(other.vars);
  recount();
  other.recount();
}

void GlobalVarTable::recount() {
  nbNameAndValueBytes = 0;
  for (const auto &entry : vars)
    nbNameAndValueBytes += entry.first.size() + sizeof(int32_t);
}

int32_t GlobalVarTable::getGlobalVar(const std::string &name) const {
  auto found = vars.find(name);
  return found == vars.end() ? 0 : found->second;
}

int32_t GlobalVarTable::addToGlobalVar(const std::string &name, int32_t delta) {
  auto found = vars.find(name);
  if (found == vars.end()) {
    // An absent name is created with delta, without a check of the limits.
    setGlobalVar(name, delta);
    return delta;
  }
  // Wraps through unsigned arithmetic, so adding 1 to INT32_MAX gives INT32_MIN.
  found->second =
      static_cast<int32_t>(static_cast<uint32_t>(found->second) + static_cast<uint32_t>(delta));
  return found->second;
}

void GlobalVarTable::saveGlobalVars(std::string &bytes) const {
  // Entries come out in the map's order, which is byte-wise name order.
  appendInt32(bytes, static_cast<int32_t>(vars.size()));
  for (const auto &entry : vars) {
    appendInt32(bytes, static_cast<int32_t>(entry.first.size()));
    bytes.append(entry.first);
    appendInt32(bytes, entry.second);
  }
}

bool GlobalVarTable::parseGlobalVars(const unsigned char *data, size_t size,
                                     GlobalVarTable &table) {
  // Built in a local table, so an early return false leaves table as it was.
  GlobalVarTable result;
  size_t offset = 0;
  int32_t count = 0;
  if (!readInt32(data, size, offset, count))
    count = 0;
  // A negative count runs no iteration and gives an empty table.
  for (int32_t i = 0; i < count; ++i) {
    if (size - offset < 4) {
      // Every entry left of a table cut here (no length can be read any
      // more) reads as the empty name with the value -1: one entry says it
      // all, however large the count.
      result.vars[std::string()] = -1;
      break;
    }
    int32_t length = 0;
    if (!readInt32(data, size, offset, length))
      length = 0;
    // Damage: the name cannot lie within the bytes left.
    if (length < 0 || static_cast<size_t>(length) > size - offset)
      return false;
    std::string name(reinterpret_cast<const char *>(data + offset), static_cast<size_t>(length));
    offset += static_cast<size_t>(length);
    int32_t value = -1;
    if (!readInt32(data, size, offset, value))
      value = -1;
    result.vars[name] = value;
  }
  // Even a block whose count field is missing replaces the table with an empty one.
  table.replaceWith(result);
  return true;
}
