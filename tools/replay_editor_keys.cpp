// Types a list of editor keys (EditorKeyList) into the editor's own key
// handler on a game folder's world, as a person would in editor mode:
//   replay_editor_keys <game folder> <key list> <number of script object types>
// The world is read from the folder's "world.dat" and written back only by
// the list's own save key ("s"). The last argument is what the game's script
// would answer to lua_getNbObjects (it bounds the object type keys). The
// world code needs an X display. Exit status 1 on failure.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DeviceManager.h"
#include "Editor3D.h"
#include "EditorKeyList.h"
#include "IndexedWorld.h"
#include "KeyboardManager.h"

namespace {

void replay(const EditorKeyList &list, int nbObjectTypes) {
  IndexedWorld world;
  Editor3D editor(NULL, &world);
  for (const EditorKeyStroke &stroke : list.strokes) {
    if (stroke.heldCode >= 0)
      keyboardManager->isKeyDown[stroke.heldCode] = 1;
    for (int i = 0; i < stroke.nbTimes; ++i)
      editor.onKey(static_cast<char>(stroke.typedCode), nbObjectTypes);
    if (stroke.heldCode >= 0)
      keyboardManager->isKeyDown[stroke.heldCode] = 0;
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: replay_editor_keys <game folder> <key list> <number of script object "
                 "types>\n");
    return 1;
  }
  EditorKeyList list;
  std::string error;
  if (!list.read(argv[2], error)) {
    std::fprintf(stderr, "replay_editor_keys: %s\n", error.c_str());
    return 1;
  }
  char *end = nullptr;
  long nbObjectTypes = std::strtol(argv[3], &end, 10);
  if (*argv[3] == '\0' || *end != '\0' || nbObjectTypes < 0 || nbObjectTypes > 1000000) {
    std::fprintf(stderr, "replay_editor_keys: '%s' is not a number of object types\n", argv[3]);
    return 1;
  }
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "replay_editor_keys: cannot enter %s\n", argv[1]);
    return 1;
  }
  DeviceManager::create("replay_editor_keys", "", 320, 240, false);
  replay(list, static_cast<int>(nbObjectTypes));
  delete deviceManager;
  deviceManager = NULL;
  return 0;
}
