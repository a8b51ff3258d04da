// The rate limit of the script's console lines.
#include "ScriptConsole.h"

#include <time.h>

#include <cstdarg>

namespace {

int64_t monotonicMilliseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

ScriptConsole scriptConsole(monotonicMilliseconds);

ScriptConsole::ScriptConsole(Clock clock, FILE *out) : clock(clock), out(out) {}

void ScriptConsole::line(const std::string &text) {
  int64_t now = clock();
  // A new second begins at the first line after the previous second ends, so seconds are not
  // aligned to the clock. Whatever a flood held is shown before counting starts again.
  if (!isSecondStarted || now - secondStart >= 1000) {
    flush();
    startSecond(now);
  }
  if (maxLinesPerSecond <= 0 || nbLinesThisSecond < maxLinesPerSecond) {
    ++nbLinesThisSecond;
    write(text);
    return;
  }
  // Over the rate: this line is the flood's last so far.
  if (isLineHeld)
    ++nbDropped;
  heldLine = text;
  isLineHeld = true;
}

void ScriptConsole::flushIfDue() {
  // Reading the clock only when a line is held keeps the every-frame call cheap while nothing is
  // pending.
  if (isLineHeld && clock() - secondStart >= 1000)
    flush();
}

void ScriptConsole::flush() {
  if (!isLineHeld)
    return;
  if (nbDropped > 0) {
    char summary[128];
    snprintf(summary, sizeof summary,
             "Console: %lld line%s dropped (more than %d lines a second)",
             static_cast<long long>(nbDropped), nbDropped == 1 ? "" : "s", maxLinesPerSecond);
    // The summary comes before the held line, so the last line of the flood is the last one shown.
    write(summary);
  }
  write(heldLine);
  heldLine.clear();
  isLineHeld = false;
  nbDropped = 0;
}

void ScriptConsole::restart(int linesPerSecond) {
  flush();
  maxLinesPerSecond = linesPerSecond;
  // The line after a restart starts a new second with the new rate.
  isSecondStarted = false;
}

void ScriptConsole::startSecond(int64_t now) {
  secondStart = now;
  nbLinesThisSecond = 0;
  isSecondStarted = true;
}

void ScriptConsole::write(const std::string &text) {
  FILE *stream = out != nullptr ? out : stdout;
  // The cut is made at maxLineBytes bytes, not characters.
  if (text.size() <= maxLineBytes) {
    fwrite(text.data(), 1, text.size(), stream);
  } else {
    fwrite(text.data(), 1, maxLineBytes, stream);
    fprintf(stream, "... (%zu more bytes)", text.size() - maxLineBytes);
  }
  fputc('\n', stream);
  fflush(stream);
}

void scriptConsoleLine(const char *format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts longer text to 1023 bytes plus its terminator, before the console's own limit
  // applies.
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  scriptConsole.line(text);
}
