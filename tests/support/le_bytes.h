// Little-endian fields appended to a byte string, for the fixtures that
// build archives byte by byte.
#pragma once
#include <cstdint>
#include <string>

namespace testbytes {

inline void PutLe16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace testbytes
