// Prints the names the stand-in answers to, one a line, as the installation
// links them. Run at install time so that the personality table is the only
// list.
#include <cstdio>

#include "unpackers/personalities.h"

int main() {
  for (const unpack::Personality& p : unpack::Personalities()) std::printf("%s\n", unpack::LinkName(p).c_str());
  return 0;
}
