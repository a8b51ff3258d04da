// A throw-away working folder holding a "world.lua" (and "game.conf") for
// script tests, and the script state's shared values (creator mode off)
// reset around each test.
#pragma once

#include <string>

class ScriptHost;

class ScriptTestFolder {
 public:
  ScriptTestFolder();
  ~ScriptTestFolder();
  ScriptTestFolder(const ScriptTestFolder &) = delete;
  ScriptTestFolder &operator=(const ScriptTestFolder &) = delete;

  void writeScript(const std::string &source);
  void writeFile(const std::string &name, const std::string &text);

  std::string path;

 private:
  std::string previousFolder;
};

// Escapes a literal text for a death test's regular expression.
std::string literal(const std::string &text);
