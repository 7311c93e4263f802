// Internal commands: one file each, found through one table.
#pragma once
#include <string>

// args: the text after the command's name, as typed (leading blank included).
using CommandFn = void (*)(const std::string& args);

struct InternalCommand {
  const char* name;  // upper case
  CommandFn run;
};

// The command named upperName, or nullptr.
const InternalCommand* FindInternal(const std::string& upperName);

void CmdCall(const std::string& args);
void CmdCd(const std::string& args);
void CmdCopy(const std::string& args);
void CmdDel(const std::string& args);
void CmdDir(const std::string& args);
void CmdMd(const std::string& args);
void CmdMove(const std::string& args);
void CmdRd(const std::string& args);
void CmdRen(const std::string& args);
void CmdType(const std::string& args);
void CmdVer(const std::string& args);
void CmdEcho(const std::string& args);
void CmdExit(const std::string& args);
void CmdGoto(const std::string& args);
void CmdIf(const std::string& args);
void CmdRem(const std::string& args);
void CmdSet(const std::string& args);
void CmdShift(const std::string& args);

// Helpers the commands share.
std::string TrimBlanks(const std::string& s);
std::string UpperCase(const std::string& s);
// Splits off the first word (up to a blank); rest gets what follows it.
std::string FirstWord(const std::string& s, std::string& rest);
