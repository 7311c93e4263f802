// Taking DOS path names apart and putting them together.
#include "common/paths.h"
#include "common/strings.h"

#include <algorithm>

int LastCharPos(std::uint8_t c, const ShortString& s) {
  for (int i = s.Length(); i >= 1; --i)
    if (s[i] == c) return i;
  return 0;
}

namespace {

bool IsSeparator(std::uint8_t c) { return c == '\\' || c == '/'; }

// Position of the last "\", "/" or ":" (the end of the directory part); 0 if
// none. DOS takes "/" between directories as well, so a name that arrives as
// SUB/A.ZIP keeps its directory.
int DirEnd(const ShortString& path) {
  const int slash = std::max(LastCharPos('\\', path), LastCharPos('/', path));
  const int colon = LastCharPos(':', path);
  return slash > colon ? slash : colon;
}

}  // namespace

ShortString StripTrailingBackslash(const ShortString& s) {
  ShortString r(s);
  const int len = r.Length();
  if (len > 1 && r[len] == '\\' && r[len - 1] != ':') r.SetLength(len - 1);
  return r;
}

ShortString JoinPath(const ShortString& dir, const ShortString& name) {
  if (dir.Empty()) return name;
  if (name.Empty()) return dir;
  // The result holds 255 characters, whatever the capacity of dir.
  ShortString r(StripTrailingBackslash(dir), ShortString::kMax);
  if (r.Last() == '\\') r.SetLength(r.Length() - 1);
  AppendChar(r, '\\');
  AppendText(r, name);
  return r;
}

ShortString NameOf(const ShortString& path) {
  return ShortString(CopyText(path, DirEnd(path) + 1, ShortString::kMax), 12);
}

ShortString DirOf(const ShortString& path) {
  const int p = DirEnd(path);
  if (p == 0) return ShortString(67);
  if (p == 1) return ShortString(CopyText(path, 1, 1), 67);
  ShortString r(CopyText(path, 1, p), 67);
  const int len = r.Length();
  if (IsSeparator(r[len]) && r[len - 1] != ':') r.SetLength(len - 1);
  return r;
}

ShortString BaseOf(const ShortString& path) {
  ShortString name = NameOf(path);
  const int dot = LastCharPos('.', name);
  if (dot > 0) DeleteText(name, dot, 4);
  return ShortString(name, 8);
}

ShortString ExtOf(const ShortString& path) {
  ShortString name = NameOf(path);
  const int dot = LastCharPos('.', name);
  if (dot == 0) return ShortString(4);
  DeleteText(name, 1, dot - 1);
  return ShortString(name, 4);
}
