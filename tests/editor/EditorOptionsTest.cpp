// The editor options file: the texts it accepts and refuses (one table), and
// reading it in a game folder: missing, malformed, too large or written by
// the editor, each with its console line and the defaults as the fallback.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "EditorOptions.h"
#include "script/ScriptTestFolder.h"

namespace {

struct ParseCase {
  const char *text;
  bool isAccepted;
  // What is read when accepted; the problem when refused.
  EditorOptions options;
  const char *problem;
};

EditorOptions optionsOf(int random, int accuracy, int factor, float distance) {
  EditorOptions options;
  options.nbRandomCubes = random;
  options.heightmapAccuracy = accuracy;
  options.heightFactor = factor;
  options.orbitDistance = distance;
  return options;
}

const EditorOptions defaults;

const ParseCase parseCases[] = {
    {"", true, defaults, ""},
    {"# only a comment\n\n", true, defaults, ""},
    {"random_cubes 600\nheightmap_accuracy 8\nheight_factor 4\ncamera_distance 255\n", true,
     optionsOf(600, 8, 4, 255.f), ""},
    // Lines left out keep their defaults; spaces around the words are fine.
    {"  height_factor   1  \r\n", true, optionsOf(50, 2, 1, 30.f), ""},
    {"camera_distance 0", true, optionsOf(50, 2, 2, 0.f), ""},
    {"random_cubes 51\n", false, defaults, "line 1: random_cubes 51 is not one of its values"},
    {"random_cubes 20\nheightmap_accuracy 3\n", false, defaults,
     "line 2: heightmap_accuracy 3 is not one of its values"},
    {"height_factor two\n", false, defaults, "line 1: 'two' is not a whole number"},
    {"height_factor 2.0\n", false, defaults, "line 1: '2.0' is not a whole number"},
    {"height_factor 99999999999999999999\n", false, defaults,
     "line 1: '99999999999999999999' is not a whole number"},
    {"camera_distance 310\n", false, defaults,
     "line 1: camera_distance 310 is not 0 to 300 in steps of 15"},
    {"camera_distance 37\n", false, defaults,
     "line 1: camera_distance 37 is not 0 to 300 in steps of 15"},
    {"camera_distance -15\n", false, defaults,
     "line 1: camera_distance -15 is not 0 to 300 in steps of 15"},
    {"random_cubes\n", false, defaults, "line 1: 'random_cubes' is not a name and one value"},
    {"random_cubes 20 50\n", false, defaults,
     "line 1: 'random_cubes 20 50' is not a name and one value"},
    {"view_distance 1500\n", false, defaults, "line 1: no option named 'view_distance'"},
};

TEST(EditorOptionsTest, TextsAcceptedAndRefused) {
  for (const ParseCase &c : parseCases) {
    SCOPED_TRACE(c.text);
    EditorOptions options = optionsOf(1000, 1, 1, 300.f);
    std::string problem;
    ASSERT_EQ(EditorOptions::parse(c.text, options, problem), c.isAccepted) << problem;
    if (c.isAccepted) {
      EXPECT_TRUE(options == c.options);
    } else {
      EXPECT_EQ(problem, c.problem);
      // A refused text leaves the options as they were.
      EXPECT_TRUE(options == optionsOf(1000, 1, 1, 300.f));
    }
  }
  // What the editor writes reads back the same.
  EditorOptions written = optionsOf(0, 4, 1, 135.f), read;
  std::string problem;
  ASSERT_TRUE(EditorOptions::parse(written.format(), read, problem)) << problem;
  EXPECT_TRUE(read == written);
}

TEST(EditorOptionsTest, ReadInAGameFolder) {
  ScriptTestFolder folder;
  const std::string fallback =
      "50 random cubes, heightmap accuracy 2, height factor 2, camera distance 30\n";
  struct Case {
    const char *what;
    bool isFileThere;
    std::string content;
    EditorOptions expected;
    std::string line;
  };
  const Case cases[] = {
      {"missing", false, "", defaults, "No editor options in 'editor_options.txt': " + fallback},
      {"malformed", true, "random_cubes 20\nheight_factor 3\n", defaults,
       "Editor options in 'editor_options.txt' not used (line 2: height_factor 3 is not one of "
       "its values): " +
           fallback},
      {"too large", true, std::string(5000, '#'), defaults,
       "Editor options in 'editor_options.txt' not used (not a small text file): " + fallback},
      {"binary", true, std::string("random_cubes 20\n\0\n", 18), defaults,
       "Editor options in 'editor_options.txt' not used (not a text file): " + fallback},
      {"kept", true, "random_cubes 0\nheightmap_accuracy 1\nheight_factor 4\ncamera_distance 60\n",
       optionsOf(0, 1, 4, 60.f),
       "Editor options from 'editor_options.txt': 0 random cubes, heightmap accuracy 1, height "
       "factor 4, camera distance 60\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(EditorOptions::fileName);
    if (c.isFileThere)
      std::ofstream(EditorOptions::fileName, std::ios::binary) << c.content;
    testing::internal::CaptureStdout();
    EditorOptions read = EditorOptions::read();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_TRUE(read == c.expected);
  }
  // Written, then read back; a file that cannot be written says so and the
  // game goes on.
  ASSERT_TRUE(optionsOf(250, 8, 1, 15.f).write());
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EditorOptions::read() == optionsOf(250, 8, 1, 15.f));
  testing::internal::GetCapturedStdout();
  // A folder in the file's place cannot be replaced.
  std::remove(EditorOptions::fileName);
  ASSERT_EQ(mkdir(EditorOptions::fileName, 0755), 0);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(optionsOf(0, 1, 1, 0.f).write());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The editor options could not be written to 'editor_options.txt'\n");
  rmdir(EditorOptions::fileName);
}

}  // namespace
