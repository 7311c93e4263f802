#include "shell/commands.h"

#include "common/strings.h"

namespace {

const InternalCommand kCommands[] = {
    // clang-format off
    {"CALL", CmdCall}, {"CD", CmdCd},       {"CHDIR", CmdCd},   {"COPY", CmdCopy}, {"DEL", CmdDel},
    {"DIR", CmdDir},   {"ECHO", CmdEcho},   {"ERASE", CmdDel},  {"EXIT", CmdExit}, {"GOTO", CmdGoto},
    {"IF", CmdIf},     {"MD", CmdMd},       {"MKDIR", CmdMd},   {"MOVE", CmdMove}, {"RD", CmdRd},
    {"REM", CmdRem},   {"REN", CmdRen},     {"RENAME", CmdRen}, {"RMDIR", CmdRd},  {"SET", CmdSet},
    {"SHIFT", CmdShift}, {"TYPE", CmdType}, {"VER", CmdVer},
    // clang-format on
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const InternalCommand* FindInternal(const std::string& upperName) {
  for (const InternalCommand& c : kCommands)
    if (upperName == c.name) return &c;
  return nullptr;
}

std::string TrimBlanks(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string UpperCase(const std::string& s) {
  std::string up = s;
  for (char& c : up) c = static_cast<char>(UpCase437(static_cast<std::uint8_t>(c)));
  return up;
}

std::string FirstWord(const std::string& s, std::string& rest) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  std::size_t start = i;
  while (i < s.size() && !IsBlank(s[i])) ++i;
  rest = s.substr(i);
  return s.substr(start, i - start);
}
