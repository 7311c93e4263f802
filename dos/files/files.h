// File handles and file services (INT 21h 3Ch-46h, 56h, 57h, 5Ah, 5Bh, 43h, 39h-3Ah, 41h).
// Names are ASCIIZ DOS names (code page 437). Every function returns 0 or a
// DOS error code. Handles 0-4 are the standard handles (stdin, stdout,
// stderr, AUX, PRN). Devices NUL, CON, PRN, AUX exist in every directory and
// with any extension.
#pragma once
#include <cstdint>
#include <string>
#include "dos/types.h"

namespace dos {

// Open mode byte (AL of 3Dh): bits 0-2 access (0 read, 1 write, 2 read/write),
// bits 4-6 sharing (accepted, ignored), bit 7 = not inherited by children.
enum OpenMode : u8 {
  kOpenRead = 0x00,
  kOpenWrite = 0x01,
  kOpenReadWrite = 0x02,
  kOpenNoInherit = 0x80,
};

u16 OpenFile(const char* name, u8 mode, u16& handle);  // 3Dh
// Why the file name cannot be read, in words ("permission denied", "a
// directory", "a named pipe", "a device"); empty when it opens for reading.
std::string ReasonNotReadable(const char* name);
u16 CreateFile(const char* name, u8 attr, u16& handle);     // 3Ch (truncates)
u16 CreateNewFile(const char* name, u8 attr, u16& handle);  // 5Bh (kFileExists)
// 5Ah: dir ends in "\" (or is empty = current dir); the unique name the layer
// makes is appended to dir in place.
u16 CreateTempFile(std::string& dirAndName, u8 attr, u16& handle);
u16 CloseFile(u16 handle);                                         // 3Eh
u16 ReadFile(u16 handle, void* buf, u16 count, u16& done);         // 3Fh
u16 WriteFile(u16 handle, const void* buf, u16 count, u16& done);  // 40h (count 0 truncates)
// Larger transfers for code that is not bound to 16-bit counts.
u16 ReadFileLarge(u16 handle, void* buf, u32 count, u32& done);
u16 WriteFileLarge(u16 handle, const void* buf, u32 count, u32& done);
// Reads at an offset of a file without moving its position (a seek and a
// read in one host call); done < count at the end of the file.
u16 ReadFileAt(u16 handle, u32 offset, void* buf, u32 count, u32& done);
// 42h: origin 0 start, 1 current, 2 end; newPos gets the resulting position.
u16 SeekFile(u16 handle, i32 offset, u8 origin, u32& newPos);
// The same with 64-bit distances and positions, for files beyond 4 GB and
// for leaving holes: a seek past the end followed by a write, or by a write
// of 0 bytes (which sets the end there), leaves the bytes between unwritten
// (read as zeros; the host keeps them as a hole where it can).
u16 SeekFileLarge(u16 handle, std::int64_t offset, u8 origin, std::uint64_t& newPos);
u16 DupHandle(u16 handle, u16& newHandle);   // 45h
u16 ForceDupHandle(u16 handle, u16 target);  // 46h
// 57h: DOS packed date/time of an open file.
u16 GetFileTime(u16 handle, u16& time, u16& date);
u16 SetFileTime(u16 handle, u16 time, u16 date);
// 4400h device information word: bit 7 device; for devices bit 0 console
// input, bit 1 console output, bit 2 NUL; for files bits 0-5 drive.
u16 GetDeviceInfo(u16 handle, u16& info);
// True when the handle is the console (CON, or a terminal: not redirected).
bool HandleIsConsole(u16 handle);
// True when the handle is the printer device PRN (also one a child got as
// its standard output from a DOS parent: see StandardOutputIsPrinter).
bool HandleIsPrinter(u16 handle);

u16 GetAttributes(const char* name, u8& attr);             // 4300h
u16 SetAttributes(const char* name, u8 attr);              // 4301h
u16 DeleteFile(const char* name);                          // 41h
u16 RenameFile(const char* oldName, const char* newName);  // 56h (same drive only: 17)
u16 MakeDir(const char* name);                             // 39h
u16 RemoveDir(const char* name);                           // 3Ah

}  // namespace dos
