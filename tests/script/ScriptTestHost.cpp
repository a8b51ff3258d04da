// The script tests' host, its limits and its captured console.
#include "script/ScriptTestHost.h"

#include <gtest/gtest.h>

#include "ScriptBudget.h"
#include "ScriptHost.h"

// Only testLimits changes scriptLimits: 300000 microseconds per callback and 8 << 20 = 8388608
// bytes. With gameLimits the limits are left as they are.
ScriptTestHost::ScriptTestHost(Limits limits) {
  if (limits == testLimits) {
    scriptLimits.callbackMicroseconds = 300000;
    scriptLimits.memoryBytes = size_t(8) << 20;
  }
}

ScriptTestHost::~ScriptTestHost() {
  delete host;
  // Restores default limits so a later host does not inherit a test's lowered ones.
  scriptLimits = ScriptLimits();
}

std::string ScriptTestHost::load(const std::string &source, const ScriptLibrary &library) {
  folder.writeScript(source);
  testing::internal::CaptureStdout();
  if (isErrorStreamCaught)
    testing::internal::CaptureStderr();
  // The source has already been written as "world.lua" in the current folder.
  host = ScriptHost::loadScript(library, nullptr, nullptr);
  if (isErrorStreamCaught)
    errors = testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

// Needs a host from an earlier load, since it is dereferenced without a check.
std::string ScriptTestHost::call(const char *name) {
  testing::internal::CaptureStdout();
  if (isErrorStreamCaught)
    testing::internal::CaptureStderr();
  host->callScriptFunction(name);
  if (isErrorStreamCaught)
    errors = testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}
