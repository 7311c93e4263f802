// File specifications with the DOS wildcard rules, on stored (long) names.
#pragma once
#include <string>
#include <vector>

namespace unpack {

// True when the member name ("DIR/SUB/NAME.EXT") matches the file
// specification, case-insensitively (code page 437). A specification
// without "\" or "/" is matched against the name part only; one with a path
// against the whole name, component by component. Within a component "*"
// stands for any run of characters and "?" for one (or none at the end of
// the name or extension part); the extension is what follows the last dot,
// and "*.*" (like "*") matches names with and without one.
bool SpecMatches(const std::string& spec, const std::string& memberName);

// True when the member matches one of the specifications (or there are none).
bool AnySpecMatches(const std::vector<std::string>& specs, const std::string& memberName);

// True when the request's specifications pick the member and none of its
// exclusions leaves it out.
bool Picked(const std::vector<std::string>& specs, const std::vector<std::string>& excluded,
            const std::string& memberName);

}  // namespace unpack
