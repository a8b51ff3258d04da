// Tells creator mode when the game's script or settings were saved. The
// kernel's notifications on the game folder (inotify) catch a file written
// in place, an editor's new file renamed over the old one, and a touch, in
// the frame after it happened. Where the folder cannot be watched, each
// file's identity, size and times are compared instead, twice a second.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class ScriptFileWatch {
 public:
  // The files, in the working folder (the game folder).
  explicit ScriptFileWatch(const std::vector<std::string> &names, bool isPollingForced = false);
  ~ScriptFileWatch();
  ScriptFileWatch(const ScriptFileWatch &) = delete;
  ScriptFileWatch &operator=(const ScriptFileWatch &) = delete;

  // Whether one of the files was written, replaced or touched since the
  // last call. Costs one read of the notifications (polling: one stat per
  // file, at most every pollMilliseconds).
  bool hasChanged();
  bool isPolling() const { return notifications < 0; }

  static const int pollMilliseconds = 500;

 private:
  struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified = 0;
    int64_t changed = 0;
    bool operator!=(const Identity &other) const;
  };
  static Identity identityOf(const std::string &name);
  bool hasNotification();
  bool hasNewIdentity();

  std::vector<std::string> names;
  int notifications = -1;
  std::vector<Identity> identities;
  int64_t lastPollMs = 0;
};
