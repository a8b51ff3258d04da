// Key repetition of the platform layer, on the X display of the current GL
// context (the game's one window).
#pragma once

// Asks the window system to repeat a held key with presses alone, without
// the release it otherwise sends before each repeated press, so that every
// release it delivers is a real one. False when it cannot (no current
// context, or a server without the keyboard extension's support).
bool platformAskForRepeatsWithoutRelease();
