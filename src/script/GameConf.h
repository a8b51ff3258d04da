// The game's settings, "game.conf" in the game folder: which of the
// interpreter's own libraries its script gets. A small strict reader: blank
// lines and lines whose first non-blank character is '#' are skipped; every
// other line is "key = value". A malformed line, an unknown key, a key given
// twice or an unknown library is an error that names its line. Without the
// file, or without a "libraries" line, the script's interpreter stays bare.
#pragma once

#include <string>
#include <vector>

// The game's settings file, in the game folder.
extern const char *gameConfFileName;

struct GameConf {
  // The libraries a game may ask for, in this order.
  static const char *const libraryNames[];
  static const int nbLibraryNames;

  // Whether the "libraries" line was given, and the libraries it names, in
  // the order of libraryNames.
  bool isLibrariesLineGiven = false;
  std::vector<std::string> libraries;

  bool isOpened(const std::string &library) const;

  // The settings of the text; false with error set ("game.conf:3: unknown
  // key 'librarys' (the one key is 'libraries')") when it is malformed.
  static bool parse(const std::string &text, GameConf &conf, std::string &error);
  // The same for the file; a file that does not exist gives the empty
  // settings, one that exists but cannot be read is an error.
  static bool read(const std::string &fileName, GameConf &conf, std::string &error);
};
