// A free name beside a taken one: NAME.001, NAME.002, ... up to NAME.999,
// with the long base where the name is long.
#include <string>

#include "common/long_names.h"
#include "common/paths.h"

ShortString FreeNameIn(const ShortString& dir, const ShortString& name) {
  for (int n = 1; n <= 999; ++n) {
    const std::string digits = std::to_string(1000 + n).substr(1);
    const ShortString candidate(LongBaseOf(name) + "." + digits, 255);
    const ShortString path = JoinPath(dir, DosNameForNew(dir, candidate));
    if (!FileExists(path) && !DirExists(path)) return candidate;
  }
  return ShortString();
}
