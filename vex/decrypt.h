// Encrypted files: the password questions and the deciphering of file data.
#pragma once
#include <cstdint>

namespace vex {

constexpr int kPasswordCapacity = 57;  // 56 characters and the terminator
extern char CurrentPassword[kPasswordCapacity];

// Starts the chain of the current file; asks for the password when the file
// is encrypted and gives its key to the reader. ESC or Cancel set ErrorCode
// to 255.
void StartDecryption();
// Reads a line of at most 56 printable characters; masked echoes "*".
void ReadLine(const char* prompt, char* buffer, bool masked);

}  // namespace vex
