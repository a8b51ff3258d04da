// The editor's help picture "menus/editor_box.png": every editor key and what
// it does, shown by the editor's "Help" menu under its title bar.
#pragma once

#include <string>

class TextRenderer;

// Writes gameDir + "/menus/editor_box.png" unless a file of that name is
// there already; false after a message on failure.
bool generateEditorHelp(TextRenderer &text, const std::string &gameDir);
