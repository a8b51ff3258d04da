// Script test folder and its reset of the shared script values.
#include "script/ScriptTestFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "GlobalVarTable.h"
#include "ScriptContext.h"
#include "ScriptFailure.h"

namespace {

// Puts the shared script values back to their start: a new context, no global variables, failures
// not kept and any recorded failure forgotten. It runs at both construction and destruction, so no
// test sees another test's values.
void resetScriptValues() {
  scriptContext = ScriptContext();
  globalVarTable.clearGlobalVars();
  isScriptFailureKept = false;
  forgetScriptFailure();
}

}  // namespace

ScriptTestFolder::ScriptTestFolder() {
  char buffer[4096];
  // If getcwd fails, the folder to return to is ".".
  previousFolder = getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
  char pattern[] = "/tmp/script_test_XXXXXX";
  EXPECT_NE(mkdtemp(pattern), nullptr);
  path = pattern;
  // From here on, every relative name a test writes lands in the temporary folder.
  EXPECT_EQ(chdir(path.c_str()), 0);
  resetScriptValues();
}

ScriptTestFolder::~ScriptTestFolder() {
  resetScriptValues();
  EXPECT_EQ(chdir(previousFolder.c_str()), 0);
  std::system(("rm -rf '" + path + "'").c_str());
}

void ScriptTestFolder::writeScript(const std::string &source) {
  writeFile("world.lua", source);
}

void ScriptTestFolder::writeFile(const std::string &name, const std::string &text) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

// Each regex sign gets a backslash in front of it; for example, "a.sav" becomes "a\.sav".
std::string literal(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
      out += '\\';
    out += c;
  }
  return out;
}
