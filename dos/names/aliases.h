// Aliases of host names that are no valid 8.3 names (internal to the layer).
// An alias is derived from the name itself: a short prefix of the name, "~"
// and a hash of the whole host name, so it does not depend on the other
// entries of the directory. Level 0 is "PRE~HHHH.EXT"; the rare entry whose
// level-0 alias another entry already holds tries level 1 ("PR~HHHHH.EXT"),
// then level 2 ("P~HHHHHH.EXT"). The number of characters after the last
// "~" tells the levels apart, so an alias of one level never stands in the
// way of another level's.
#pragma once
#include <string>
#include <string_view>

namespace dos {

constexpr int kAliasLevels = 3;

// The alias of host at level (0 .. kAliasLevels - 1); exeView: an extension-
// less executable, whose alias gets the extension EXE. Beyond the levels,
// level kAliasLevels + n gives the n-th of a last series ("~HHHHHHH.EXT").
std::string AliasOf(const std::string& host, int level, bool exeView);
// The same from the host name's upper-case CP437 form (HostNameUpper437),
// when the caller has it already; it must not be empty.
std::string AliasOf(const std::string& host, std::string_view upper437, int level, bool exeView);

}  // namespace dos
