// The run function owns the one Game, on its stack, for the whole run.
#include "Run.h"

#include <algorithm>

#include "FatalReport.h"
#include "Game.h"

namespace {

const char *const creatorModeOption = "--dev";

}  // namespace

bool isCreatorModeRequested(const std::vector<std::string> &arguments) {
  return arguments.size() >= 2 &&
         std::find(arguments.begin() + 1, arguments.end(), creatorModeOption) != arguments.end();
}

std::vector<std::string> withoutCreatorMode(const std::vector<std::string> &arguments) {
  std::vector<std::string> others;
  for (size_t i = 0; i < arguments.size(); ++i)
    if (i == 0 || arguments[i] != creatorModeOption)
      others.push_back(arguments[i]);
  return others;
}

bool isFullscreenRequested(const std::vector<std::string> &arguments) {
  std::vector<std::string> others = withoutCreatorMode(arguments);
  return others.size() >= 2 && others[1] == "--fullscreen";
}

int run(const std::vector<std::string> &arguments) {
  installOutOfMemoryReport();
  // The program path is handed to the window system and the audio library.
  ASSERT(!arguments.empty());
  Game game(arguments[0], isFullscreenRequested(arguments), isCreatorModeRequested(arguments));
  while (game.isRunning)
    game.frame();
  return 0;
}
