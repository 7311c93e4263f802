// A free name beside a taken one: NAME.001, NAME.002, ... up to NAME.999.
#include <string>

#include "common/paths.h"

ShortString FreeNameIn(const ShortString& dir, const ShortString& name) {
  for (int n = 1; n <= 999; ++n) {
    const std::string digits = std::to_string(1000 + n).substr(1);
    const ShortString candidate = BaseOf(name) + "." + digits;
    const ShortString path = JoinPath(dir, candidate);
    if (!FileExists(path) && !DirExists(path)) return candidate;
  }
  return ShortString();
}
