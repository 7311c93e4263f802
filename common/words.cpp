// Word routines (words are runs of characters other than blank and "/") and
// number formatting.
#include <cstdio>

#include "common/strings.h"

namespace {

bool IsSeparator(std::uint8_t c) { return c == ' ' || c == '/'; }

}  // namespace

int WordStart(int start, int n, const ShortString& s) {
  const int len = s.Length();
  if (len == 0 || n < 1 || start > len) return 0;
  if (start < 1) start = 1;
  bool inSeparator = true;
  int count = 0;
  for (int p = start; p <= len; ++p) {
    const bool sep = IsSeparator(s[p]);
    if (inSeparator && !sep) {
      ++count;
      inSeparator = false;
      if (count == n) return p;
    } else if (!inSeparator && sep) {
      inSeparator = true;
    }
  }
  return 0;
}

int WordCount(const ShortString& s) {
  bool inSeparator = true;
  int count = 0;
  for (int p = 1; p <= s.Length(); ++p) {
    const bool sep = IsSeparator(s[p]);
    if (inSeparator && !sep) {
      ++count;
      inSeparator = false;
    } else if (!inSeparator && sep) {
      inSeparator = true;
    }
  }
  return count;
}

ShortString WordSpan(int first, int count, const ShortString& s) {
  if (s.Empty()) return ShortString();
  const int a = WordStart(1, first, s);
  if (a == 0) return ShortString();
  int b = WordStart(a, count + 1, s);
  if (b == 0) b = s.Length() + 1;
  --b;
  while (b > a && IsSeparator(s[b])) --b;
  return CopyText(s, a, b - a + 1);
}

ShortString IntToText(std::int32_t v) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v));
  return ShortString(std::string_view(buf, static_cast<std::size_t>(n)));
}
