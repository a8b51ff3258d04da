// The strict reader of "game.conf".
#include "GameConf.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

const char *gameConfFileName = "game.conf";

// The order here fixes the order of conf.libraries, whatever order the line names them in.
const char *const GameConf::libraryNames[] = {"base", "string", "math", "table"};
const int GameConf::nbLibraryNames = 4;

namespace {

// Larger than any settings file a person writes.
const std::streamoff maxFileBytes = 65536;
// Of a malformed line, this many characters are quoted.
const size_t quotedLength = 60;

// Strips spaces and tabs only. An all-blank text gives "".
std::string trimmed(const std::string &text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return "";
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The text as an error message can show it: bytes below 32 as '?', cut.
std::string quoted(const std::string &text) {
  std::string shown;
  for (char c : text.substr(0, quotedLength))
    shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
  // A 70-character text shows its first 60 characters followed by "...".
  return "'" + shown + (text.size() > quotedLength ? "...'" : "'");
}

// Gives "base, string, math, table", quoted in the error messages.
std::string allLibraries() {
  std::string list;
  for (int i = 0; i < GameConf::nbLibraryNames; ++i)
    list += (i == 0 ? "" : ", ") + std::string(GameConf::libraryNames[i]);
  return list;
}

bool isKnownLibrary(const std::string &name) {
  for (int i = 0; i < GameConf::nbLibraryNames; ++i)
    if (name == GameConf::libraryNames[i])
      return true;
  return false;
}

// The value of a "libraries" line: names separated by commas. "" when
// good, else why not.
std::string readLibraries(const std::string &value, GameConf &conf) {
  if (value.empty())
    return "'libraries' names no library (the libraries are " + allLibraries() + ")";
  std::vector<std::string> named;
  std::istringstream items(value);
  std::string item;
  // Each comma-separated item is checked in turn, so "base, ,math" fails on its empty middle item.
  while (std::getline(items, item, ',')) {
    std::string name = trimmed(item);
    if (name.empty())
      return "an empty name in the list of libraries";
    if (!isKnownLibrary(name))
      return "unknown library " + quoted(name) + " (the libraries are " + allLibraries() + ")";
    if (std::find(named.begin(), named.end(), name) != named.end())
      return "the library '" + name + "' is named twice";
    named.push_back(name);
  }
  // getline yields no final empty item, so "base," would otherwise pass. The trailing comma is
  // caught here.
  if (value.back() == ',')
    return "an empty name in the list of libraries";
  // The flag and the list are set only once every item has passed.
  conf.isLibrariesLineGiven = true;
  // Reorders the names: "math, base" gives base, then math.
  for (int i = 0; i < GameConf::nbLibraryNames; ++i)
    if (std::find(named.begin(), named.end(), GameConf::libraryNames[i]) != named.end())
      conf.libraries.push_back(GameConf::libraryNames[i]);
  return "";
}

// One line that is neither blank nor a comment. "" when good, else why not.
std::string readLine(const std::string &line, int &librariesLine, int number, GameConf &conf) {
  // The key is the text before the first '='. Any later '=' stays in the value.
  size_t equals = line.find('=');
  std::string key = trimmed(line.substr(0, equals));
  if (equals == std::string::npos || key.empty() || line.find('\0') != std::string::npos)
    return "not a 'key = value' line: " + quoted(trimmed(line));
  if (key != "libraries")
    return "unknown key " + quoted(key) + " (the one key is 'libraries')";
  // A librariesLine of 0 means not yet seen, since line numbers start at 1.
  if (librariesLine != 0)
    return "'libraries' given again (first on line " + std::to_string(librariesLine) + ")";
  librariesLine = number;
  return readLibraries(trimmed(line.substr(equals + 1)), conf);
}

}  // namespace

bool GameConf::isOpened(const std::string &library) const {
  return std::find(libraries.begin(), libraries.end(), library) != libraries.end();
}

bool GameConf::parse(const std::string &text, GameConf &conf, std::string &error) {
  // Reset first, so that a failure below leaves only the empty settings.
  conf = GameConf();
  std::istringstream lines(text);
  std::string line;
  int librariesLine = 0;
  // Blank and comment lines are counted too, so an error names the file's real line.
  for (int number = 1; std::getline(lines, line); ++number) {
    // Lines ended the Windows way as well.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::string content = trimmed(line);
    // A line is a comment only when '#' is its first non-blank character.
    if (content.empty() || content[0] == '#')
      continue;
    std::string why = readLine(line, librariesLine, number, conf);
    if (!why.empty()) {
      error = std::string(gameConfFileName) + ":" + std::to_string(number) + ": " + why;
      conf = GameConf();
      return false;
    }
  }
  return true;
}

bool GameConf::read(const std::string &fileName, GameConf &conf, std::string &error) {
  conf = GameConf();
  struct stat status;
  // Any failing stat counts as no file: true, with the empty settings.
  if (stat(fileName.c_str(), &status) != 0)
    return true;
  std::ifstream file(fileName, std::ios::binary);
  if (!S_ISREG(status.st_mode) || !file.is_open()) {
    error = fileName + ": cannot be read";
    return false;
  }
  // The size is checked from stat before anything is read.
  if (status.st_size > maxFileBytes) {
    error = fileName + ": larger than " + std::to_string(maxFileBytes / 1024) +
            " KB, not a settings file";
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return parse(text.str(), conf, error);
}
