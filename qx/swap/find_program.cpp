// FindProgram and LocateShell: the program search of the swapped start, with
// the extensions the command interpreter would try.
#include <string>

#include "common/strings.h"
#include "dos/files/files.h"
#include "dos/session/process.h"
#include "qx/swap/swap.h"

ShortString ShellPath(255);
ShortString ShellArgs(255);

namespace {

bool shellLocated = false;

enum Kind { kNotFound = 0, kProgram = 1, kBatch = 2, kShell = 3 };

bool IsPlainFile(const ShortString& name) {
  dos::u8 attr;
  return dos::GetAttributes(name.CStr().c_str(), attr) == dos::kOk && !(attr & dos::kAttrDirectory);
}

// name + .COM, .EXE, .BAT, .BTM: the first that exists replaces name.
int TryExtensions(ShortString& name) {
  static const struct {
    const char* ext;
    int kind;
  } kTries[] = {{".COM", kProgram}, {".EXE", kProgram}, {".BAT", kBatch}, {".BTM", kBatch}};
  for (const auto& t : kTries) {
    ShortString candidate = name + t.ext;
    if (IsPlainFile(candidate)) {
      name = candidate;
      return t.kind;
    }
  }
  return kNotFound;
}

int KindOfExtension(const ShortString& ext) {
  ShortString up = UpperText(ext);
  return (up == ".BAT" || up == ".BTM") ? kBatch : kProgram;
}

}  // namespace

int FindProgram(ShortString& name) {
  if (name.Empty()) return ShellPath.Empty() ? -7 : kShell;
  ShortString drive, dir, base, ext, full;
  std::int16_t flags = CheckPath(name, 1, drive, dir, base, ext, full);
  if (flags < 0) return flags;
  if ((flags & kPathWildcards) || !(flags & kPathHasName)) return -3;
  name = full;

  int kind = kNotFound;
  if (flags & kPathHasExtension) {
    if (flags & kPathExists) return KindOfExtension(ext);
  } else {
    kind = TryExtensions(name);
    if (kind != kNotFound) return kind;
  }
  if (flags & (kPathHasDrive | kPathHasDirectory)) return kNotFound;

  std::string path;
  dos::GetEnv("PATH", path);
  std::size_t i = 0;
  while (i < path.size()) {
    std::size_t semi = path.find(';', i);
    if (semi == std::string::npos) semi = path.size();
    std::string element = path.substr(i, semi - i);
    i = semi + 1;
    if (element.empty()) continue;
    if (element.back() != '\\' && element.back() != '/') element += '\\';
    ShortString candidate = ShortString(element) + base + ext;
    ShortString d2, di2, n2, e2, full2;
    std::int16_t f2 = CheckPath(candidate, 1, d2, di2, n2, e2, full2);
    if (f2 < 0) continue;
    if (flags & kPathHasExtension) {
      if (f2 & kPathExists) {
        name = full2;
        return KindOfExtension(ext);
      }
    } else {
      kind = TryExtensions(full2);
      if (kind != kNotFound) {
        name = full2;
        return kind;
      }
    }
  }
  return kNotFound;
}

void ForgetShell() {
  shellLocated = false;
  ShellPath.Clear();
  ShellArgs.Clear();
}

void LocateShell() {
  shellLocated = true;
  std::string comspec;
  dos::GetEnv("COMSPEC", comspec);
  ShellPath = comspec;
  ShellArgs.Clear();
  int found = kNotFound;
  if (!ShellPath.Empty()) {
    int first = 1;
    while (first <= ShellPath.Length() && (ShellPath[first] == ' ' || ShellPath[first] == '\t')) ++first;
    ShellPath = CopyText(ShellPath, first, 255);
    int cut = FirstOf(ShellPath, ShortString(";,=+/\"[]|<> \t"));
    if (cut > 0) {
      ShortString rest = CopyText(ShellPath, cut, 255);
      int r = 1;
      while (r <= rest.Length() && (rest[r] == ' ' || rest[r] == '\t')) ++r;
      ShellArgs = CopyText(rest, r, 255);
      if (!ShellArgs.Empty()) AppendChar(ShellArgs, ' ');
      ShellPath = CopyText(ShellPath, 1, cut - 1);
    }
    found = FindProgram(ShellPath);
  }
  if (comspec.empty() || found == kNotFound) {
    ShellPath = "COMMAND.COM";
    ShellArgs.Clear();
    if (FindProgram(ShellPath) <= 0) ShellPath.Clear();
  }
}

bool ShellLocated() { return shellLocated; }
