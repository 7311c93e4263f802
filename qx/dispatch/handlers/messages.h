// Every message of the dispatcher, the handler frame and the virus scan,
// byte for byte (CR LF line ends; 94h is the code page 437 o-umlaut).
#pragma once
#include <string>
#include "common/short_string.h"
#include "common/strings.h"

inline constexpr const char* kMsgToolNotFound = "\r\nDecompress program not found! Action cancelled.\r\n\r\n";
inline constexpr const char* kMsgNoScanner = "Viren-Scanner nicht gefunden!\r\n\r\n";
inline constexpr const char* kMsgUc2SfxCannotList = "\r\nOperation bei Archivtyp UC2-Sfx nicht m\x94glich.\r\n";

inline std::string MsgCannotCreateDir(const ShortString& dir) {
  return "Cannot create directory " + dir.Str() + "!\r\n\r\n";
}
inline std::string MsgPathTooLong(const ShortString& path) { return "Path too long: " + path.Str() + "!\r\n\r\n"; }
inline std::string MsgMovingArchive(const ShortString& name, const ShortString& dir) {
  return "\r\nMoving archive " + name.Str() + " to directory " + dir.Str() + "\r\n\r\n";
}
inline std::string MsgStoredAs(const ShortString& newName) {
  return "Name already taken there, stored as " + newName.Str() + "\r\n\r\n";
}
inline std::string MsgNoFreeBadName(const ShortString& name, const ShortString& dir) {
  return "\r\nNo free name for " + name.Str() + " in " + dir.Str() + ", archive kept\r\n\r\n";
}
inline std::string MsgShellCharsRefused(const ShortString& what) {
  return "\r\n| < > cannot reach the program through the command interpreter: " + what.Str() + " not run.\r\n\r\n";
}
inline std::string MsgRunFailed(std::int16_t result) { return "Error " + IntToText(result).Str() + " occured!\r\n"; }
