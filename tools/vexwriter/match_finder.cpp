#include "tools/vexwriter/match_finder.h"

namespace vexwriter {

MatchFinder::MatchFinder(const std::uint8_t* data, std::uint32_t maxDistance, int maxChain, bool fast)
    : data_(data), maxDistance_(maxDistance), maxChain_(maxChain < 1 ? 1 : maxChain), fast_(fast) {
  std::uint32_t chainSize = 1;
  while (chainSize <= maxDistance_ && chainSize < (1u << 23)) chainSize <<= 1;
  chainMask_ = chainSize - 1;
  // The fast mode looks at few candidates: a smaller head table does.
  const int mostBits = fast ? 18 : 20;
  hashBits_ = 12;
  while (hashBits_ < mostBits && (1u << hashBits_) < chainSize) ++hashBits_;
  head4_.assign(1u << hashBits_, kNone);
  chain_.assign(chainSize, kNone);
  if (!fast) {
    head3_.assign(1u << hashBits_, kNone);
    head2_.assign(65536, kNone);
  }
}

void MatchFinder::InsertUpTo(std::size_t end) {
  if (end + 4 > size_) end = size_ >= 4 ? size_ - 3 : 0;
  for (; inserted_ < end; ++inserted_) {
    const std::size_t p = inserted_;
    std::uint32_t h = Hash4(data_ + p);
    chain_[p & chainMask_] = head4_[h];
    head4_[h] = static_cast<std::uint32_t>(p);
    if (fast_) continue;
    head3_[Hash3(data_ + p)] = static_cast<std::uint32_t>(p);
    head2_[static_cast<std::uint32_t>(data_[p]) << 8 | data_[p + 1]] = static_cast<std::uint32_t>(p);
  }
}

void MatchFinder::Rebase(std::size_t offset) {
  auto move = [offset](std::vector<std::uint32_t>& table) {
    for (std::uint32_t& p : table) p = p == kNone || p < offset ? kNone : static_cast<std::uint32_t>(p - offset);
  };
  move(head4_);
  move(chain_);
  move(head3_);
  move(head2_);
  inserted_ = inserted_ > offset ? inserted_ - offset : 0;
  size_ = size_ > offset ? size_ - offset : 0;
}

}  // namespace vexwriter
