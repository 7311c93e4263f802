// Fuzzes the decoders of the old ZIP methods on arbitrary packed data.
//
// Input: byte 0 picks the method (mod 8: Shrink, Reduce 1-4, Implode,
// Deflate, Deflate64), byte 1 the Implode flags (bits 1, 2), bytes 2-3 the
// declared size (little-endian, times 16); the rest is the packed data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "unpackers/zipmethods/methods.h"

namespace {

class Bounded : public unpack::DataSink {
 public:
  explicit Bounded(std::uint64_t declared) : declared_(declared) {}
  bool Put(const void*, std::size_t size) override {
    total_ += size;
    if (total_ > declared_) std::abort();  // more than the declared size
    return true;
  }

 private:
  std::uint64_t declared_, total_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  static const std::uint16_t kMethods[8] = {1, 2, 3, 4, 5, 6, 8, 9};
  std::uint16_t method = kMethods[data[0] % 8];
  std::uint16_t flags = data[1] & 0x06;
  std::uint64_t declared = (static_cast<std::uint64_t>(data[2]) | data[3] << 8) * 16;
  unpack::zipmethods::MemorySource source(data + 4, size - 4);
  Bounded sink(declared);
  unpack::zipmethods::DecodeMethod(method, flags, source, declared, sink);
  return 0;
}
