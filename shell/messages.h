// Every text the interpreter shows, in one place.
#pragma once

namespace msg {

inline constexpr const char* kBadCommand = "Bad command or file name\r\n";
inline constexpr const char* kAccessDenied = "Access denied\r\n";
inline constexpr const char* kNoMemory = "Insufficient memory\r\n";
inline constexpr const char* kBadFormat = "Cannot execute program\r\n";
inline constexpr const char* kFileNotFound = "File not found\r\n";
inline constexpr const char* kFileCreation = "File creation error\r\n";
inline constexpr const char* kInvalidDrive = "Invalid drive specification\r\n";
inline constexpr const char* kInvalidDir = "Invalid directory\r\n";
inline constexpr const char* kLabelNotFound = "Label not found\r\n";
inline constexpr const char* kSyntaxError = "Syntax error\r\n";
inline constexpr const char* kOutOfEnvSpace = "Out of environment space\r\n";
inline constexpr const char* kBatchMissing = "Batch file missing\r\n";
inline constexpr const char* kEchoOn = "ECHO is on\r\n";
inline constexpr const char* kEchoOff = "ECHO is off\r\n";
inline constexpr const char* kRequiredParameter = "Required parameter missing\r\n";
inline constexpr const char* kNewLine = "\r\n";

}  // namespace msg
