// The members of a header walk handed out in stored order, as Next does it
// for the backends that read the headers themselves: at the end, a walk that
// stopped on damage says so.
#pragma once
#include <cstddef>
#include <string>

#include "unpackers/engine/backend.h"

namespace unpack {

// walk: has `members` (each with its `header`), `damaged` and `error`.
template <typename Walk, typename Entry>
Status NextWalkedMember(const Walk& walk, std::size_t& next, const Entry*& current, Member& m, std::string& error) {
  if (next < walk.members.size()) {
    current = &walk.members[next++];
    m = current->header;
    return Status::kOk;
  }
  current = nullptr;
  if (walk.damaged) {
    error = walk.error;
    return Status::kDamaged;
  }
  return Status::kEnd;
}

}  // namespace unpack
