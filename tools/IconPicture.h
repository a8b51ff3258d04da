// The game's icon for the desktop's menus: a block of 3 × 3 × 3 grassy cubes
// seen from above at an angle, with a gold coin standing on it, on a
// transparent background. Drawn from shapes, so every size is sharp.
#pragma once

#include <string>

// Writes a size × size RGBA picture to path; false after a message on failure.
bool generateIcon(const std::string &path, int size);
