// What the platform says about its OpenGL renderer before any window or GL
// context exists.
#pragma once

// True when the renderer rasterises in software (the environment asks for
// it, or the window system's renderer query says it is not accelerated).
// False when the question cannot be answered: a hardware renderer's window
// is then asked for what it always was.
bool platformIsSoftwareRenderer();
