// String primitives on ShortString with their exact boundary rules.
#include "common/strings.h"

#include <cstring>

#include "dos/text/cp437.h"

int FindText(const ShortString& sub, const ShortString& s) {
  const int n = sub.Length();
  const int len = s.Length();
  if (n == 0 || n > len) return 0;
  const char* hay = s.Data();
  const char first = sub.Data()[0];
  const int lastStart = len - n;  // 0-based
  for (int i = 0; i <= lastStart; ++i) {
    const void* hit = std::memchr(hay + i, first, static_cast<std::size_t>(lastStart - i + 1));
    if (!hit) return 0;
    i = static_cast<int>(static_cast<const char*>(hit) - hay);
    if (std::memcmp(hay + i + 1, sub.Data() + 1, static_cast<std::size_t>(n - 1)) == 0) return i + 1;
  }
  return 0;
}

ShortString CopyText(const ShortString& s, int index, int count) {
  if (index < 1) index = 1;
  if (index > s.Length() || count <= 0) return ShortString();
  const int room = s.Length() - index + 1;
  const int n = count < room ? count : room;
  return ShortString(std::string_view(s.Data() + index - 1, static_cast<std::size_t>(n)));
}

void DeleteText(ShortString& s, int index, int count) {
  if (index < 1) {
    count -= 1 - index;
    index = 1;
  }
  const int len = s.Length();
  if (count <= 0 || index > len) return;
  if (index + count - 1 >= len) {
    s.SetLength(index - 1);
    return;
  }
  char* d = s.MutableData();
  std::memmove(d + index - 1, d + index - 1 + count, static_cast<std::size_t>(len - (index - 1 + count)));
  s.SetLength(len - count);
}

void InsertText(const ShortString& sub, ShortString& s, int capacity, int index) {
  if (sub.Empty()) return;
  const int len = s.Length();
  int point = index - 1;
  if (point < 0) point = 0;
  if (point > len) point = len;
  if (point >= capacity) return;
  char buf[2 * ShortString::kMax];
  std::memcpy(buf, s.Data(), static_cast<std::size_t>(point));
  std::memcpy(buf + point, sub.Data(), static_cast<std::size_t>(sub.Length()));
  std::memcpy(buf + point + sub.Length(), s.Data() + point, static_cast<std::size_t>(len - point));
  int total = len + sub.Length();
  if (total > capacity) total = capacity;
  s = std::string_view(buf, static_cast<std::size_t>(total));
}

void AppendChar(ShortString& s, std::uint8_t c) {
  const int len = s.Length();
  if (len >= s.Capacity()) return;
  s.SetLength(len + 1);
  s.At(len + 1) = static_cast<char>(c);
}

void AppendText(ShortString& s, const ShortString& t) {
  for (int i = 1; i <= t.Length() && s.Length() < s.Capacity(); ++i) AppendChar(s, t[i]);
}

std::uint8_t UpCase437(std::uint8_t c) { return dos::Cp437Upper(c); }

std::uint8_t LoCase437(std::uint8_t c) { return dos::Cp437Lower(c); }

ShortString UpperText(const ShortString& s) {
  ShortString r(s);
  for (int i = 1; i <= r.Length(); ++i) r.At(i) = static_cast<char>(UpCase437(r[i]));
  return r;
}

ShortString StripChar(char mode, std::uint8_t c, const ShortString& s) {
  ShortString r(s);
  const std::uint8_t m = UpCase437(static_cast<std::uint8_t>(mode));
  if (m != 'L' && m != 'R' && m != 'B' && m != 'A') return r;
  if (m == 'L' || m == 'B') {
    int skip = 0;
    while (skip < r.Length() && r[skip + 1] == c) ++skip;
    DeleteText(r, 1, skip);
  }
  if (m == 'R' || m == 'B') {
    while (r.Length() > 0 && r.Last() == c) r.SetLength(r.Length() - 1);
  }
  if (m == 'A') {
    int out = 0;
    char* d = r.MutableData();
    for (int i = 0; i < r.Length(); ++i)
      if (static_cast<std::uint8_t>(d[i]) != c) d[out++] = d[i];
    r.SetLength(out);
  }
  return r;
}
