#include "tools/vexwriter/bucket_finder.h"

namespace vexwriter {

BucketFinder::BucketFinder(const std::uint8_t* data, std::uint32_t maxDistance, int ways)
    : data_(data), maxDistance_(maxDistance), ways_(ways < 1 ? 1 : ways > kWays ? kWays : ways) {
  // About two slots for every position in reach, at most 2^16 buckets (2 MB).
  bucketBits_ = 6;
  while (bucketBits_ < 16 && (std::uint64_t{kWays} << bucketBits_) <= maxDistance_) ++bucketBits_;
  table_.assign(std::size_t{kWays} << bucketBits_, kNone);
  near_.assign(std::size_t{1} << kNearBits, kNone);
}

}  // namespace vexwriter
