// The script's lines on the console: what print writes and the engine's
// lines of each library call (a refused name, a save). A script printing in a
// loop would otherwise fill the terminal and any log behind it, so the lines
// are limited in rate: past a number of lines in one second the rest are
// dropped, and once that second is over one line says how many were dropped,
// followed by the last one dropped. The first lines of every second and the
// last line of a flood therefore always reach the console.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class ScriptConsole {
 public:
  // Milliseconds of a steady clock.
  using Clock = int64_t (*)();
  // Lines go to out (standard output when null, looked up at each line, so a
  // stream replaced later is followed).
  explicit ScriptConsole(Clock clock, FILE *out = nullptr);

  // One line, without its line end; written at once and flushed, unless the
  // second's lines are used up.
  void line(const std::string &text);
  // Once the second of a flood is over: the count of dropped lines and the
  // last one. The game calls it every frame, so a flood's end shows even when
  // the script prints nothing more.
  void flushIfDue();
  // The count and the last line now, whatever the time (the script ends,
  // the program stops).
  void flush();

  // A script starts: what is held shown, the new rate from its first line on.
  void restart(int linesPerSecond);

  // Lines a second; 0 for no limit.
  int maxLinesPerSecond = 100;
  // A longer line shows its start and how many bytes were left out.
  static const size_t maxLineBytes = 4096;

 private:
  void write(const std::string &text);
  void startSecond(int64_t now);

  Clock clock;
  FILE *out;
  int64_t secondStart = 0;
  int nbLinesThisSecond = 0;
  bool isSecondStarted = false;
  // Dropped in the current flood, besides heldLine.
  int64_t nbDropped = 0;
  bool isLineHeld = false;
  std::string heldLine;
};

// The game's: standard output on the monotonic clock, its rate taken from
// the script limits at each script load.
extern ScriptConsole scriptConsole;

// A printf-formatted line (no line end) through scriptConsole.
void scriptConsoleLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
