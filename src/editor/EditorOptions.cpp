// The editor options file: its lines, their checks, reading with the
// defaults as the fallback, and the safe write.
#include "EditorOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "PlatformFile.h"

namespace {

// A file larger than this is not an options file.
const std::streamsize maxFileBytes = 4096;

// One integer option of the file: its name, the EditorOptions member it sets and the only values
// it accepts.
struct IntOption {
  const char *name;
  int EditorOptions::*field;
  std::vector<int> values;
};

const IntOption intOptions[] = {
    {"random_cubes", &EditorOptions::nbRandomCubes, {0, 20, 50, 100, 250, 600, 1000}},
    {"heightmap_accuracy", &EditorOptions::heightmapAccuracy, {1, 2, 4, 8}},
    {"height_factor", &EditorOptions::heightFactor, {1, 2, 4}},
};
const char *const cameraDistanceName = "camera_distance";
const int cameraDistanceStep = 15;
const int cameraDistanceMax = 300;

// One "name value" line; false with the problem when it is not an option.
bool parseLine(const std::string &line, EditorOptions &options, std::string &problem) {
  std::istringstream words(line);
  std::string name, value, extra;
  words >> name >> value;
  if (name.empty() || name[0] == '#')
    return true;
  if (value.empty() || (words >> extra)) {
    problem = "'" + line + "' is not a name and one value";
    return false;
  }
  char *end = nullptr;
  errno = 0;
  // The whole word must be digits with an optional sign, and the value within plus or minus 100000
  // before the cast to int, so a number out of int range is rejected instead of wrapping.
  long parsed = std::strtol(value.c_str(), &end, 10);
  if (end != value.c_str() + value.size() || errno != 0 || parsed < -100000 || parsed > 100000) {
    problem = "'" + value + "' is not a whole number";
    return false;
  }
  const int number = static_cast<int>(parsed);
  if (name == cameraDistanceName) {
    // For example, 45 is accepted and 50 is rejected, because 50 % 15 is 5.
    if (number < 0 || number > cameraDistanceMax || number % cameraDistanceStep != 0) {
      problem = "camera_distance " + value + " is not 0 to 300 in steps of 15";
      return false;
    }
    options.orbitDistance = static_cast<float>(number);
    return true;
  }
  for (const IntOption &option : intOptions) {
    if (name != option.name)
      continue;
    for (int allowed : option.values)
      if (number == allowed) {
        // A name that appears twice in the file keeps the value of its last line.
        options.*(option.field) = number;
        return true;
      }
    problem = name + " " + value + " is not one of its values";
    return false;
  }
  problem = "no option named '" + name + "'";
  return false;
}

// The one-line summary printed to the console by read, with the camera distance truncated to an
// int.
std::string describe(const EditorOptions &options) {
  return std::to_string(options.nbRandomCubes) + " random cubes, heightmap accuracy " +
         std::to_string(options.heightmapAccuracy) + ", height factor " +
         std::to_string(options.heightFactor) + ", camera distance " +
         std::to_string(static_cast<int>(options.orbitDistance));
}

}  // namespace

const char *const EditorOptions::fileName = "editor_options.txt";

// The camera distance is compared as an exact float.
bool EditorOptions::operator==(const EditorOptions &other) const {
  return nbRandomCubes == other.nbRandomCubes && heightmapAccuracy == other.heightmapAccuracy &&
         heightFactor == other.heightFactor && orbitDistance == other.orbitDistance;
}

// Writes the integer options in table order and then camera_distance, each as a "name value" line,
// so parse reads the text back into equal options.
std::string EditorOptions::format() const {
  std::string text = "# The editor's options, kept for the next run\n";
  for (const IntOption &option : intOptions)
    text += std::string(option.name) + " " + std::to_string(this->*(option.field)) + "\n";
  text += std::string(cameraDistanceName) + " " +
          std::to_string(static_cast<int>(orbitDistance)) + "\n";
  return text;
}

bool EditorOptions::parse(const std::string &text, EditorOptions &options, std::string &problem) {
  // Parses into fresh defaults and copies them out only when every line passes, so options is
  // unchanged on failure and options missing from the text keep their defaults.
  EditorOptions parsed;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number)
    if (!parseLine(line, parsed, problem)) {
      problem = "line " + std::to_string(number) + ": " + problem;
      return false;
    }
  options = parsed;
  return true;
}

EditorOptions EditorOptions::read() {
  EditorOptions defaults;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    printf("No editor options in '%s': %s\n", fileName, describe(defaults).c_str());
    fflush(stdout);
    return defaults;
  }
  std::string text;
  text.resize(static_cast<size_t>(maxFileBytes) + 1);
  // Reads one byte more than the limit, so a file of exactly 4096 bytes passes and any larger one
  // shows up as 4097 bytes read.
  file.read(&text[0], maxFileBytes + 1);
  text.resize(static_cast<size_t>(file.gcount()));
  std::string problem;
  EditorOptions options;
  if (file.bad() || static_cast<std::streamsize>(text.size()) > maxFileBytes)
    problem = "not a small text file";
  else if (text.find('\0') != std::string::npos)
    problem = "not a text file";
  if (!problem.empty() || !parse(text, options, problem)) {
    printf("Editor options in '%s' not used (%s): %s\n", fileName, problem.c_str(),
           describe(defaults).c_str());
    fflush(stdout);
    return defaults;
  }
  printf("Editor options from '%s': %s\n", fileName, describe(options).c_str());
  fflush(stdout);
  return options;
}

bool EditorOptions::write() const {
  std::string text = format();
  std::vector<unsigned char> bytes(text.begin(), text.end());
  // Any result other than previousKept counts as written.
  if (replaceFileSafely(fileName, bytes) != FileReplaceResult::previousKept)
    return true;
  printf("The editor options could not be written to '%s'\n", fileName);
  fflush(stdout);
  return false;
}
