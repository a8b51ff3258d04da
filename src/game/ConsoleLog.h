// The console's last lines, for creator mode's console overlay: standard
// output (the engine's messages, the script's print) and the error stream
// still reach the terminal byte for byte, and each line is also kept here.
// The C library's streams are replaced while the log lives; the audio
// library may write from its own threads, so the lines are guarded.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

class ConsoleLog {
 public:
  // Keeps the last maxLines lines written to standard output and to the
  // error stream from now on.
  explicit ConsoleLog(size_t maxLines);
  // Puts the streams back, all written.
  ~ConsoleLog();
  ConsoleLog(const ConsoleLog &) = delete;
  ConsoleLog &operator=(const ConsoleLog &) = delete;

  // The complete lines kept, oldest first, then the lines not ended yet.
  std::vector<std::string> lines() const;

 private:
  // A stream whose every write goes to fd and into the log; its line not
  // ended yet is its own.
  struct Tee {
    ConsoleLog *log;
    int fd;
    std::string unfinished;
  };
  static ssize_t write(void *cookie, const char *bytes, size_t size);
  void keep(Tee &tee, const char *bytes, size_t size);
  FILE *openTee(Tee &tee);

  size_t maxLines;
  Tee outputTee;
  Tee errorTee;
  FILE *originalOutput = nullptr;
  FILE *originalError = nullptr;
  mutable std::mutex mutex;
  std::vector<std::string> kept;
};
