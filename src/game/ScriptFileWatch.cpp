// The watch on the game folder: inotify, or stat when it cannot be had.
#include "ScriptFileWatch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Written and closed, renamed into the folder, or touched.
const uint32_t watchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB;

// Uses the monotonic clock, so a change of wall-clock time does not shorten or stretch the poll
// interval.
int64_t nowMilliseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t nanoseconds(const struct timespec &time) {
  return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

// Any differing field counts as a change. A file replaced by rename gets a new inode, a touch gets
// a new ctime, and an edit of the same size gets a new mtime.
bool ScriptFileWatch::Identity::operator!=(const Identity &other) const {
  return exists != other.exists || device != other.device || inode != other.inode ||
         size != other.size || modified != other.modified || changed != other.changed;
}

// When polling is not forced, the watch is on ".", so the names are taken relative to the working
// directory. If inotify_add_watch fails, the descriptor is closed and set back to -1. The
// identities are taken now, so the first poll compares against the state at construction.
ScriptFileWatch::ScriptFileWatch(const std::vector<std::string> &names, bool isPollingForced)
    : names(names) {
  if (!isPollingForced) {
    notifications = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notifications >= 0 && inotify_add_watch(notifications, ".", watchedEvents) < 0) {
      close(notifications);
      notifications = -1;
    }
  }
  for (const std::string &name : names)
    identities.push_back(identityOf(name));
  lastPollMs = nowMilliseconds();
}

ScriptFileWatch::~ScriptFileWatch() {
  if (notifications >= 0)
    close(notifications);
}

bool ScriptFileWatch::hasChanged() {
  return isPolling() ? hasNewIdentity() : hasNotification();
}

ScriptFileWatch::Identity ScriptFileWatch::identityOf(const std::string &name) {
  Identity identity;
  struct stat status;
  if (stat(name.c_str(), &status) != 0)
    return identity;
  identity.exists = true;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modified = nanoseconds(status.st_mtim);
  identity.changed = nanoseconds(status.st_ctim);
  return identity;
}

// Drains every pending event until the non-blocking read returns 0 or less, so a save that
// produces several events counts as one change. Events for other files in the folder are ignored.
// Each record is the fixed header plus len name bytes, which is how at steps forward.
bool ScriptFileWatch::hasNotification() {
  bool isChanged = false;
  alignas(struct inotify_event) char buffer[4096];
  for (;;) {
    ssize_t length = read(notifications, buffer, sizeof buffer);
    if (length <= 0)
      return isChanged;
    for (ssize_t at = 0; at < length;) {
      const struct inotify_event *event =
          reinterpret_cast<const struct inotify_event *>(buffer + at);
      if (event->len > 0 && std::find(names.begin(), names.end(), event->name) != names.end())
        isChanged = true;
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
  }
}

// Stats the files at most once per pollMilliseconds and returns false in between. Every changed
// identity is stored, not only the first, so each change is reported once.
bool ScriptFileWatch::hasNewIdentity() {
  int64_t now = nowMilliseconds();
  if (now - lastPollMs < pollMilliseconds)
    return false;
  lastPollMs = now;
  bool isChanged = false;
  for (size_t i = 0; i < names.size(); ++i) {
    Identity identity = identityOf(names[i]);
    if (identity != identities[i]) {
      identities[i] = identity;
      isChanged = true;
    }
  }
  return isChanged;
}
