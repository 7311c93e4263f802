#include "tools/vexwriter/match_finder.h"

namespace vexwriter {

MatchFinder::MatchFinder(const std::uint8_t* data, std::size_t size, std::uint32_t maxDistance, int maxChain)
    : data_(data), size_(size), maxDistance_(maxDistance), maxChain_(maxChain < 1 ? 1 : maxChain) {
  std::uint32_t chainSize = 1;
  while (chainSize <= maxDistance_ && chainSize < (1u << 23)) chainSize <<= 1;
  chainMask_ = chainSize - 1;
  hashBits_ = 12;
  while (hashBits_ < 20 && (1u << hashBits_) < chainSize) ++hashBits_;
  head3_.assign(1u << hashBits_, kNone);
  head4_.assign(1u << hashBits_, kNone);
  chain_.assign(chainSize, kNone);
  head2_.assign(65536, kNone);
}

void MatchFinder::InsertUpTo(std::size_t end) {
  if (end > size_) end = size_;
  for (; inserted_ < end; ++inserted_) {
    const std::size_t p = inserted_;
    if (p + 4 <= size_) {
      std::uint32_t h = Hash4(data_ + p);
      chain_[p & chainMask_] = head4_[h];
      head4_[h] = static_cast<std::uint32_t>(p);
    }
    if (p + 3 <= size_) head3_[Hash3(data_ + p)] = static_cast<std::uint32_t>(p);
    if (p + 2 <= size_) head2_[static_cast<std::uint32_t>(data_[p]) << 8 | data_[p + 1]] = static_cast<std::uint32_t>(p);
  }
}

}  // namespace vexwriter
