// ZOO's method 1: LZW with codes of 9 to 13 bits, packed from the lowest
// bit up. Code 256 clears the table (back to 9 bits), 257 ends the data;
// new strings take the codes from 258 on, and the code width grows by one
// bit each time the next free code reaches the current limit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace unpack {

enum class LzwResult { kOk, kDamaged, kSinkFailed };

// read(buffer, size) hands over up to size packed bytes (0 at the end);
// put(data, size) takes decoded bytes, false to stop. At most limit bytes
// are decoded: more means damage.
LzwResult ZooLzwDecode(const std::function<std::size_t(unsigned char*, std::size_t)>& read,
                       const std::function<bool(const unsigned char*, std::size_t)>& put, std::uint64_t limit);

}  // namespace unpack
