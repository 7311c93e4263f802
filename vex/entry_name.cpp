#include "vex/entry_name.h"

#include <cstdio>
#include <cstring>

#include "vex/fslayer.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

bool EntryName(char* buffer, int size) {
  int length = HeaderWord(kOffNameLength);
  int room = kHeaderBufferSize - kOffName;
  if (length > room) length = room;
  char raw[kHeaderBufferSize];
  std::memcpy(raw, HeaderBuffer + kOffName, length);
  raw[length] = 0;
  for (char* p = raw; *p; ++p)
    if (*p == '/') *p = '\\';
  // Keep only components that name something below the destination.
  buffer[0] = 0;
  int used = 0;
  bool whole = true;
  char* component = raw;
  while (*component) {
    char* end = std::strchr(component, '\\');
    int n = end ? static_cast<int>(end - component) : static_cast<int>(std::strlen(component));
    // Drive prefixes ("X:", also repeated) before the first component kept.
    while (used == 0 && n >= 2 && component[1] == ':') {
      component += 2;
      n -= 2;
    }
    // Trailing blanks and dots are not part of a DOS name (the host drops
    // them too): "TRAIL " is TRAIL, a component of dots and blanks is none.
    while (n > 0 && (component[n - 1] == ' ' || component[n - 1] == '.')) --n;
    if (n > 0) {         // "." and ".." are gone with the trailing dots
      if (StripPaths) {  // only the last component stays
        used = 0;
        whole = true;
      }
      if (used > 0) {
        if (used < size - 1) buffer[used++] = '\\';
        else whole = false;
      }
      for (int k = 0; k < n; ++k) {
        if (used < size - 1) buffer[used++] = component[k];
        else whole = false;
      }
      buffer[used] = 0;
    }
    if (!end) break;
    component = end + 1;
  }
  buffer[used] = 0;
  return whole;
}

bool ShortComponent(const char* component, int n, char* out, int size) {
  const char* dot = std::strrchr(component, '.');
  int nameLength = dot ? static_cast<int>(dot - component) : static_cast<int>(std::strlen(component));
  char name[kLongestOutputPath];
  int k = 0;
  for (int i = 0; i < nameLength && k < kLongestOutputPath - 1; ++i)
    if (component[i] != '.' && component[i] != ' ') name[k++] = component[i];
  name[k] = 0;
  bool shortened = k > 8;
  if (shortened) {
    char number[12];
    std::snprintf(number, sizeof number, "%d", n);
    int keep = 7 - static_cast<int>(std::strlen(number));
    if (keep < 0) keep = 0;
    name[keep] = 0;
    AppendText(name, "~", kLongestOutputPath);
    AppendText(name, number, kLongestOutputPath);
  }
  CopyText(out, name, size);
  if (dot) AppendText(out, dot, size);
  return shortened;
}

void ShortenPath(char* path, int size, bool isDirectory) {
  constexpr int kRoom = kLongestOutputPath;
  if (size > kRoom) size = kRoom;
  char source[kRoom];
  CopyText(source, path, kRoom);
  char result[kRoom];
  int rootLength = 0;
  if (source[0] && source[1] == ':') rootLength = source[2] == '\\' ? 3 : 2;
  else if (source[0] == '\\') rootLength = 1;
  else if (const char* slash = std::strchr(source, '\\')) rootLength = static_cast<int>(slash - source) + 1;
  std::memcpy(result, source, rootLength);
  result[rootLength] = 0;
  char* component = source + rootLength;
  while (*component) {
    char* end = std::strchr(component, '\\');
    if (end) *end = 0;
    char piece[kRoom];
    if (end) {
      ShortComponent(component, 1, piece, kRoom);
      AppendText(result, piece, kRoom);
      AppendText(result, "\\", kRoom);
      component = end + 1;
      continue;
    }
    // The last component: the first free ~n when the name was shortened.
    char base[kRoom];
    CopyText(base, result, kRoom);
    for (int n = 1; n < 100000; ++n) {
      bool shortened = ShortComponent(component, n, piece, kRoom);
      CopyText(result, base, kRoom);
      AppendText(result, piece, kRoom);
      if (!shortened || isDirectory || !Exists(result)) break;
    }
    break;
  }
  CopyText(path, result, size);
}

}  // namespace vex
