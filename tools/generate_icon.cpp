// Writes the game's icon at the given sizes into a folder laid out like a
// desktop icon theme:
//   generate_icon <folder> <size>...
// makes <folder>/<size>x<size>/apps/cubeworld.png for each size; exit status 1
// on any failure.
#include "IconPicture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: generate_icon <folder> <size>...\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "generate_icon: '%s' is not a size from 16 to 1024\n", argv[i]);
      return 1;
    }
    std::string side = std::to_string(size);
    std::filesystem::path folder = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "generate_icon: cannot make the folder '%s'\n", folder.string().c_str());
      return 1;
    }
    if (!generateIcon((folder / "cubeworld.png").string(), size))
      return 1;
  }
  return 0;
}
