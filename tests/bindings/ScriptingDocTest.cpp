// The script writers' reference (docs/SCRIPTING.md) against the registration
// table: its numbered function headings name the library's functions in
// registration order, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "LuaFuncs.h"

namespace {

// A heading "### N. `name(...)`": its number and name; false for any other
// line.
bool parseHeading(const std::string &line, int &number, std::string &name) {
  const std::string start = "### ";
  if (line.compare(0, start.size(), start) != 0)
    return false;
  size_t at = start.size();
  size_t digits = at;
  while (at < line.size() && isdigit(static_cast<unsigned char>(line[at])))
    ++at;
  if (at == digits || line.compare(at, 3, ". `") != 0)
    return false;
  number = std::stoi(line.substr(digits, at - digits));
  size_t open = line.find('(', at + 3);
  if (open == std::string::npos || line.back() != '`' || line[line.size() - 2] != ')')
    return false;
  name = line.substr(at + 3, open - (at + 3));
  return true;
}

void readHeadings(std::vector<std::string> &names, std::vector<int> &numbers) {
  std::ifstream file(SCRIPTING_DOC_PATH);
  ASSERT_TRUE(file.is_open()) << SCRIPTING_DOC_PATH;
  std::string line;
  while (std::getline(file, line)) {
    int number = 0;
    std::string name;
    if (parseHeading(line, number, name)) {
      numbers.push_back(number);
      names.push_back(name);
    }
  }
}

TEST(ScriptingDocTest, FunctionHeadingsFollowTheRegistrationTable) {
  std::vector<std::string> names;
  std::vector<int> numbers;
  readHeadings(names, numbers);
  std::vector<std::string> registered;
  for (int i = 0; i < nbScriptFunctions; ++i)
    registered.push_back(scriptFunctions[i].name);
  EXPECT_EQ(names, registered);
  for (size_t i = 0; i < numbers.size(); ++i)
    EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << names[i];
}

}  // namespace
