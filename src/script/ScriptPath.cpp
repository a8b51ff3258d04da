// The game folder rule for the paths of scripts.
#include "ScriptPath.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FatalReport.h"
#include "ScriptConsole.h"
#include "ScriptFailure.h"

namespace {

// Splits on every '/', keeping empty parts: "a//b" gives "a", "", "b", and "a/" gives "a", "". The
// vector starts with one empty part, so a name with no slash gives exactly one part.
std::vector<std::string> componentsOf(const std::string &name) {
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The fully resolved path (every link followed), "" when it cannot be.
std::string resolved(const std::string &path) {
  // With a null buffer, realpath allocates the result with malloc, which is why it is freed after
  // the copy.
  char *full = realpath(path.c_str(), nullptr);
  if (full == nullptr)
    return "";
  std::string result(full);
  free(full);
  return result;
}

// Compares against root plus "/", so a root "/game" does not contain "/gameplay". A root of "/" is
// handled first because root plus "/" would be "//", which no resolved path begins with.
bool isInside(const std::string &path, const std::string &root) {
  if (root == "/")
    return true;
  return path == root || path.compare(0, root.size() + 1, root + "/") == 0;
}

std::string componentRefusal(const std::string &part) {
  if (part.empty())
    return "an empty component";
  if (part == "..")
    return "a '..' component";
  if (part == ".")
    return "a '.' component";
  return "";
}

// One step of the walk: the folder or file named by prefix.
std::string stepRefusal(const std::string &prefix, bool isLast, const std::string &root) {
  // lstat does not follow a final link, so a dangling link still counts as existing here and is
  // refused at the resolution below. Only a missing last step passes, such as a save-game not yet
  // written; a missing folder is refused.
  struct stat link;
  if (lstat(prefix.c_str(), &link) != 0)
    return isLast ? "" : "the folder '" + prefix + "' does not exist";
  std::string target = resolved(prefix);
  if (target.empty())
    return "'" + prefix + "' is a link that leads nowhere";
  if (!isInside(target, root))
    return "'" + prefix + "' leads out of the game folder";
  struct stat status;
  if (stat(prefix.c_str(), &status) != 0)
    return "'" + prefix + "' cannot be read";
  if (!isLast && !S_ISDIR(status.st_mode))
    return "'" + prefix + "' is not a folder";
  if (isLast && S_ISDIR(status.st_mode))
    return "'" + prefix + "' is a folder";
  if (isLast && !S_ISREG(status.st_mode))
    return "'" + prefix + "' is not a regular file";
  return "";
}

}  // namespace

// The text checks come before any call to the file system. The walk then tests each prefix in
// turn: "a", then "a/b", then "a/b/c.png". A link at any folder is therefore resolved and held to
// the root, not only the final name.
std::string ScriptPath::refusalOf(const std::string &name) {
  if (name.empty())
    return "the name is empty";
  // A std::string can hold zero bytes, but the C calls below would read the name only up to the
  // first one.
  if (name.find('\0') != std::string::npos)
    return "the name holds a zero byte";
  if (name[0] == '/')
    return "an absolute path";
  std::vector<std::string> parts = componentsOf(name);
  for (const std::string &part : parts) {
    std::string refusal = componentRefusal(part);
    if (!refusal.empty())
      return refusal;
  }
  // The root is the working folder resolved at the time of the call.
  std::string root = resolved(".");
  if (root.empty())
    return "the game folder cannot be resolved";
  std::string prefix;
  for (size_t i = 0; i < parts.size(); ++i) {
    prefix += (i == 0 ? "" : "/") + parts[i];
    std::string refusal = stepRefusal(prefix, i + 1 == parts.size(), root);
    if (!refusal.empty())
      return refusal;
  }
  return "";
}

bool ScriptPath::isSaveNameAllowed(const std::string &name) {
  std::string refusal = refusalOf(name);
  if (refusal.empty())
    return true;
  scriptConsoleLine("Refused save-game name '%s': %s", printable(name).c_str(), refusal.c_str());
  return false;
}

void ScriptPath::checkAssetPath(const std::string &name) {
  checkAssetPath(name.data(), name.size());
}

// The block ends path and refusal before FATAL is reached, so only the static message is alive
// when the report leaves.
void ScriptPath::checkAssetPath(const char *name, size_t length) {
  // The report's message outlives every object of this call.
  static std::string message;
  {
    // A null name reads as empty, which refusalOf refuses.
    std::string path(name != nullptr ? name : "", name != nullptr ? length : 0);
    std::string refusal = refusalOf(path);
    if (!refusal.empty())
      message = "Refused asset path '" + printable(path) + "': " + refusal;
    else if (isScriptFailureKept && !fileExists(path))
      message = "no file '" + printable(path) + "' in the game folder";
    else
      return;
  }
  FATAL(message.c_str());
}

std::string ScriptPath::printable(const std::string &name) {
  std::string shown;
  // The unsigned cast lets bytes of 128 and above through unchanged; only control bytes become
  // '?'.
  for (char c : name)
    shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
  return shown;
}
