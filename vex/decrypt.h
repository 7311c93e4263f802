// Encrypted files: the password questions and the deciphering of file data.
#pragma once
#include <cstdint>

namespace vex {

constexpr int kPasswordCapacity = 57;  // 56 characters and the terminator
extern char CurrentPassword[kPasswordCapacity];

// Starts the chain of the current file; asks for the password when the file
// is encrypted. ESC or Cancel set ErrorCode to 255.
void StartDecryption();
// Deciphers the whole 8-byte blocks of count bytes in place.
void DecryptBuffer(std::uint8_t* buffer, std::uint32_t count);
// Reads a line of at most 56 printable characters; masked echoes "*".
void ReadLine(const char* prompt, char* buffer, bool masked);

}  // namespace vex
