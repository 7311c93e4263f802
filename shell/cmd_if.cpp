// IF [NOT] ERRORLEVEL n command
// IF [NOT] EXIST file command
// IF [NOT] text1==text2 command
#include "common/strings.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/names/drives.h"
#include "shell/commands.h"
#include "shell/execute.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

namespace {

bool ParseNumber(const std::string& s, int& value) {
  if (s.empty()) return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > 65535) value = 65535;
  }
  return true;
}

// "dir\NUL" names the NUL device in dir: the classic test for a directory.
bool IsNulInDir(const std::string& name, std::string& dir) {
  std::size_t cut = name.find_last_of("\\:");
  std::string last = UpperCase(name.substr(cut == std::string::npos ? 0 : cut + 1));
  if (last != "NUL" && last.rfind("NUL.", 0) != 0) return false;
  dir = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
  return true;
}

bool DirectoryExists(std::string dir) {
  if (dir.empty() || dir == "\\") return true;
  bool hasDrive = dir.size() >= 2 && dir[1] == ':';
  if (hasDrive && (dir.size() == 2 || dir.size() == 3) && (dir.size() == 2 || dir[2] == '\\')) {
    char letter = UpperCase(dir.substr(0, 1))[0];
    return letter >= 'A' && letter <= 'Z' && dos::DriveIsMapped(static_cast<dos::u8>(letter - 'A'));
  }
  if (dir.back() == '\\') dir.pop_back();
  dos::u8 attr;
  return dos::GetAttributes(dir.c_str(), attr) == dos::kOk && (attr & dos::kAttrDirectory);
}

bool Exists(const std::string& name) {
  std::string dir;
  if (IsNulInDir(name, dir)) return DirectoryExists(dir);
  dos::FindData data;
  return dos::FindFirst(name.c_str(), dos::kAttrHidden | dos::kAttrSystem, data) == dos::kOk;
}

void SkipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// "text1==text2 rest": the texts run up to "==" and up to a blank.
bool ParseComparison(const std::string& s, bool& equal, std::string& rest) {
  std::size_t i = 0;
  SkipBlanks(s, i);
  std::size_t eq = s.find("==", i);
  if (eq == std::string::npos) return false;
  std::string left = TrimBlanks(s.substr(i, eq - i));
  if (left.find_first_of(" \t") != std::string::npos) return false;
  std::size_t j = eq + 2;
  SkipBlanks(s, j);
  std::size_t start = j;
  while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
  std::string right = s.substr(start, j - start);
  equal = left == right;
  rest = s.substr(j);
  return true;
}

}  // namespace

void CmdIf(const std::string& args) {
  std::string rest;
  std::string word = FirstWord(args, rest);
  bool negate = false;
  if (UpperCase(word) == "NOT") {
    negate = true;
    std::string r2;
    word = FirstWord(rest, r2);
    rest = r2;
  }
  std::string upper = UpperCase(word);
  bool condition = false;
  std::string command;
  if (upper == "ERRORLEVEL") {
    int n;
    std::string number = FirstWord(rest, command);
    if (!ParseNumber(number, n)) {
      Err(msg::kSyntaxError);
      return;
    }
    condition = shell.errorLevel >= n;
  } else if (upper == "EXIST") {
    std::string name = FirstWord(rest, command);
    if (name.empty()) {
      Err(msg::kSyntaxError);
      return;
    }
    condition = Exists(name);
  } else {
    std::string text = negate ? word + rest : args;
    if (!ParseComparison(text, condition, command)) {
      Err(msg::kSyntaxError);
      return;
    }
  }
  if (TrimBlanks(command).empty()) {
    Err(msg::kSyntaxError);
    return;
  }
  if (condition != negate) RunCommandText(command);
}
