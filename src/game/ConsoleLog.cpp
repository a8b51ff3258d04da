// Standard output and the error stream through cookie streams of the C
// library (fopencookie), each write passed on whole to its descriptor.
#include "ConsoleLog.h"

#include <unistd.h>

#include <cerrno>

ConsoleLog::ConsoleLog(size_t maxLines) : maxLines(maxLines) {
  fflush(stdout);
  fflush(stderr);
  outputTee = {this, STDOUT_FILENO, ""};
  errorTee = {this, STDERR_FILENO, ""};
  FILE *output = openTee(outputTee);
  FILE *error = openTee(errorTee);
  if (output == nullptr || error == nullptr) {
    // Without the C library's cookie streams the console still works;
    // only the overlay stays empty.
    if (output != nullptr)
      fclose(output);
    if (error != nullptr)
      fclose(error);
    return;
  }
  originalOutput = stdout;
  originalError = stderr;
  stdout = output;
  // The error stream writes at once, as it always did.
  setvbuf(error, nullptr, _IONBF, 0);
  stderr = error;
}

ConsoleLog::~ConsoleLog() {
  if (originalOutput == nullptr)
    return;
  FILE *output = stdout;
  FILE *error = stderr;
  stdout = originalOutput;
  stderr = originalError;
  fclose(output);
  fclose(error);
}

FILE *ConsoleLog::openTee(Tee &tee) {
  cookie_io_functions_t functions = {nullptr, write, nullptr, nullptr};
  FILE *stream = fopencookie(&tee, "w", functions);
  if (stream != nullptr)
    setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
  return stream;
}

ssize_t ConsoleLog::write(void *cookie, const char *bytes, size_t size) {
  Tee *tee = static_cast<Tee *>(cookie);
  size_t written = 0;
  while (written < size) {
    ssize_t n = ::write(tee->fd, bytes + written, size - written);
    if (n < 0 && errno == EINTR)
      continue;
    // A closed terminal: the log keeps the lines all the same.
    if (n <= 0)
      break;
    written += static_cast<size_t>(n);
  }
  tee->log->keep(*tee, bytes, size);
  return static_cast<ssize_t>(size);
}

void ConsoleLog::keep(Tee &tee, const char *bytes, size_t size) {
  std::lock_guard<std::mutex> lock(mutex);
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] != '\n') {
      tee.unfinished += bytes[i];
      continue;
    }
    kept.push_back(tee.unfinished);
    tee.unfinished.clear();
    if (kept.size() > maxLines)
      kept.erase(kept.begin());
  }
}

std::vector<std::string> ConsoleLog::lines() const {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> all = kept;
  for (const Tee *tee : {&outputTee, &errorTee})
    if (!tee->unfinished.empty())
      all.push_back(tee->unfinished);
  return all;
}
