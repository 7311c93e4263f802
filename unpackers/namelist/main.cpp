// Prints the names the stand-in answers to, one a line in lower case, as the
// installation links them (a host file `unzip` is seen by DOS as UNZIP.EXE).
// Run at install time so that the personality table is the only list.
#include <cctype>
#include <cstdio>
#include <string>

#include "unpackers/personalities.h"

int main() {
  for (const unpack::Personality& p : unpack::Personalities()) {
    std::string name = p.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::printf("%s\n", name.c_str());
  }
  return 0;
}
