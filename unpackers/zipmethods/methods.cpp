#include "unpackers/zipmethods/methods.h"

namespace unpack::zipmethods {

bool IsOurMethod(std::uint16_t method) { return (method >= 1 && method <= 6) || method == 9; }

Result DecodeMethod(std::uint16_t method, std::uint16_t flags, ByteSource& in, std::uint64_t size, DataSink& out) {
  if (size == 0) return {};  // nothing to decode, whatever the data
  switch (method) {
    case 1: return Unshrink(in, size, out);
    case 2:
    case 3:
    case 4:
    case 5: return Unreduce(in, size, method - 1, out);
    case 6: return Explode(in, size, flags, out);
    case 8: return Inflate(in, size, false, out);
    case 9: return Inflate(in, size, true, out);
    default: return {Decoded::kBadData, "unknown method"};
  }
}

}  // namespace unpack::zipmethods
