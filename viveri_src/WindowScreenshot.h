// F12: the frame written as a PNG into the "screenshots" folder of
// the game folder, named by date and time ("cubeworld-20261213-091500.png",
// with "-2", "-3", ... added when that name exists); an existing file is
// never overwritten. A console line names the file.
#pragma once

#include <ctime>
#include <string>

class WindowScreenshot {
 public:
  static const int keyCode = 267;  // F12
  static constexpr const char *folder = "screenshots";

  // F12 asks for the frame being made; it is written once the frame is
  // drawn, before it is shown (one file per request).
  static void request();
  static void saveRequested();
  // Reads the frame drawn so far (the back buffer) and writes it; false
  // (with a console line) when the file cannot be written.
  static bool save();
  // The first name for this moment that no file has yet, in folder.
  static std::string freeFileName(std::time_t moment);
  // Writes width x height RGB pixels (rows from the top) to a new file;
  // false when it exists already or cannot be written.
  static bool writePng(const std::string &path, int width, int height,
                       const unsigned char *rgbRowsFromTop);

 private:
  static int nbRequests;
};
