// The top of the program: from the list of command-line arguments to the
// game's frame loop and back to the process exit status.
#pragma once

#include <string>
#include <vector>

// Creator mode ("--dev" anywhere after the program path): the game's
// script reloads when saved and its failures stop it under a panel instead
// of ending the program.
bool isCreatorModeRequested(const std::vector<std::string> &arguments);
// The arguments without every "--dev", which the other options never see.
std::vector<std::string> withoutCreatorMode(const std::vector<std::string> &arguments);

// Full screen is chosen by a second argument that is exactly "--fullscreen"
// (once "--dev" is taken out).
bool isFullscreenRequested(const std::vector<std::string> &arguments);

// Builds the one Game from the arguments (the first is the program path),
// runs its frames while it is running, destroys it and returns 0.
int run(const std::vector<std::string> &arguments);
