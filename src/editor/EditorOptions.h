// The editor's options that last from one run to the next, kept per game
// folder in "editor_options.txt" beside "world.dat": the three landscape
// options and the editor camera's distance from the cursor. The file is a
// few "name value" lines ('#' starts a comment line). A missing, unreadable
// or malformed file gives the defaults; a file is written through the
// platform's safe replacement, so a crash leaves the old one or the new one.
#pragma once

#include <string>

struct EditorOptions {
  // Bound of the extra random boxes: 0, 20, 50, 100, 250, 600 or 1000.
  int nbRandomCubes = 50;
  // Cubes per height sample: 1, 2, 4 or 8.
  int heightmapAccuracy = 2;
  // Height factor of the height map: 1, 2 or 4.
  int heightFactor = 2;
  // Editor camera's distance from the cursor, world units: 0 to 300 in steps
  // of 15, as the wheel moves it.
  float orbitDistance = 30.f;

  bool operator==(const EditorOptions &other) const;
  bool operator!=(const EditorOptions &other) const { return !(*this == other); }

  static const char *const fileName;

  // The file's text for these options.
  std::string format() const;
  // Options from a file's text; false, with what is wrong in problem, when
  // a line is not one of the four options with one of its values.
  static bool parse(const std::string &text, EditorOptions &options, std::string &problem);
  // The options of the file in the working folder, or the defaults when it
  // is missing or malformed; one console line says which.
  static EditorOptions read();
  // Replaces the file; false (with a console line) when it cannot be written.
  bool write() const;
};
