// Reading a list of editor key strokes: each X key name becomes the code the
// editor's key handler gets, and a held key the index of the keyboard state.
#include "EditorKeyList.h"

#include <fstream>
#include <iterator>

#include "KeyboardManager.h"

namespace {

struct NamedKey {
  const char *name;
  int code;
};

// Keys typed: the special keys arrive as the keyboard manager files them.
const NamedKey typedKeys[] = {
    {"Left", keyCodeLeft},         {"Right", keyCodeRight},         {"Up", keyCodeUp},
    {"Down", keyCodeDown},         {"Page_Up", keyCodePageUp},      {"Page_Down", keyCodePageDown},
    {"space", ' '},                {"Delete", 127},                 {"Return", '\r'},
};

// Keys held while another is typed: the editor's modifiers.
const NamedKey heldKeys[] = {
    {"F2", keyCodeF1 + 1}, {"F3", keyCodeF1 + 2}, {"t", 't'},
    {"1", '1'},            {"2", '2'},            {"3", '3'}, {"4", '4'},
};

std::string trimmed(const std::string &text) {
  const char *blanks = " \t\r";
  size_t start = text.find_first_not_of(blanks);
  if (start == std::string::npos)
    return "";
  return text.substr(start, text.find_last_not_of(blanks) - start + 1);
}

bool isPlainKey(const std::string &name) {
  return name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'));
}

// The code of a key name in the table, or of a letter or digit; -1 for none.
int codeOf(const std::string &name, const NamedKey *table, size_t size, bool isPlainAllowed) {
  for (size_t i = 0; i < size; ++i)
    if (name == table[i].name)
      return table[i].code;
  return isPlainAllowed && isPlainKey(name) ? name[0] : -1;
}

bool readCount(const std::string &text, int &count) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  count = std::stoi(text);
  return count > 0;
}

}  // namespace

bool EditorKeyList::read(const std::string &path, std::string &error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  strokes.clear();
  std::string line;
  for (int number = 1; std::getline(file, line); ++number)
    if (!readLine(line, error)) {
      error = path + ":" + std::to_string(number) + ": " + error;
      return false;
    }
  return true;
}

bool EditorKeyList::readLine(const std::string &line, std::string &error) {
  std::string text = trimmed(line.substr(0, line.find('#')));
  if (text.empty() || text.compare(0, 8, "picture ") == 0)
    return true;
  EditorKeyStroke stroke;
  size_t star = text.find('*');
  if (star != std::string::npos && !readCount(text.substr(star + 1), stroke.nbTimes)) {
    error = "a count after '*' is a whole number from 1 to 999";
    return false;
  }
  std::string keys = text.substr(0, star);
  size_t plus = keys.find('+');
  if (plus != std::string::npos) {
    stroke.heldCode = codeOf(keys.substr(0, plus), heldKeys, std::size(heldKeys), false);
    if (stroke.heldCode < 0) {
      error = "'" + keys.substr(0, plus) + "' is not a key the editor reads as held";
      return false;
    }
    keys = keys.substr(plus + 1);
  }
  stroke.typedCode = codeOf(keys, typedKeys, std::size(typedKeys), true);
  if (stroke.typedCode < 0) {
    error = "'" + keys + "' is not a key name this list knows";
    return false;
  }
  strokes.push_back(stroke);
  return true;
}
