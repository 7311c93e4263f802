// DOSMACHINE: "key=value" items separated by commas; blanks around items
// and values are ignored, keys are case-insensitive.
#include "dos/pc/profile.h"

#include <cctype>
#include <string>

namespace dos::pc {
namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Unsigned decimal number without sign or suffix, at most `max`.
bool ParseNumber(const std::string& s, u32 max, u32& out) {
  if (s.empty() || s.size() > 9) return false;
  u32 v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + u32(c - '0');
  }
  if (v > max) return false;
  out = v;
  return true;
}

// "6.22", "5.0", "7" -> major, minor (minor as DOS reports it: 6.22 -> 22,
// 5.0 -> 0, 3.3 -> 30 as in "3.30").
bool ParseVersion(const std::string& s, u8& major, u8& minor) {
  size_t dot = s.find('.');
  u32 ma = 0, mi = 0;
  if (!ParseNumber(s.substr(0, dot), 99, ma) || ma == 0) return false;
  if (dot != std::string::npos) {
    std::string m = s.substr(dot + 1);
    if (m.size() == 1) m += '0';
    if (m.size() != 2 || !ParseNumber(m, 99, mi)) return false;
  }
  major = u8(ma);
  minor = u8(mi);
  return true;
}

// EMS version "4.0", "3.2", "4": one digit each, as the BCD byte of INT
// 67h 46h holds them (4.0 -> 40h).
bool ParseEmsVersion(const std::string& s, u8& version) {
  u32 major = 0, minor = 0;
  size_t dot = s.find('.');
  if (!ParseNumber(s.substr(0, dot), 9, major) || major == 0) return false;
  if (dot != std::string::npos && (s.size() != dot + 2 || !ParseNumber(s.substr(dot + 1), 9, minor))) return false;
  version = u8(major << 4 | minor);
  return true;
}

bool ParseShell(const std::string& value, MachineProfile& p) {
  std::string name = value, version;
  size_t colon = value.find(':');
  if (colon != std::string::npos) {
    name = value.substr(0, colon);
    version = value.substr(colon + 1);
  }
  name = Lower(name);
  u8 major = 0, minor = 0;
  if (name == "command") {
    if (!version.empty()) return false;
    p.shell = ShellKind::kCommand;
    p.shellMajor = p.shellMinor = 0;
    return true;
  }
  if (name == "4dos") {
    major = 7, minor = 50;
  } else if (name == "ndos") {
    major = 8, minor = 0;
  } else {
    return false;
  }
  if (!version.empty() && !ParseVersion(version, major, minor)) return false;
  p.shell = name == "4dos" ? ShellKind::k4Dos : ShellKind::kNDos;
  p.shellMajor = major;
  p.shellMinor = minor;
  return true;
}

// Applies one item; false when the value is bad (the item keeps its value).
bool ApplyItem(const std::string& key, const std::string& value, MachineProfile& p, bool& knownKey) {
  knownKey = true;
  u32 n = 0;
  if (key == "dos") return ParseVersion(value, p.dosMajor, p.dosMinor);
  if (key == "conv") {
    if (!ParseNumber(value, 640, n) || n < 64) return false;
    p.conventionalKb = u16(n);
    return true;
  }
  if (key == "image") {
    if (!ParseNumber(value, 512, n)) return false;
    p.imageKb = u16(n);
    return true;
  }
  if (key == "heap") {
    if (!ParseNumber(value, 512, n)) return false;
    p.heapKb = u16(n);
    return true;
  }
  if (key == "ems") {
    // Whole 16 KB pages, at most 32 MB (what an EMS 4.0 driver may offer).
    if (!ParseNumber(value, 32768, n) || n % 16 != 0) return false;
    p.emsKb = n;
    return true;
  }
  if (key == "emsver") return ParseEmsVersion(value, p.emsVersion);
  if (key == "xms") {
    // Function 08h reports KB in a 16-bit register.
    if (!ParseNumber(value, 65535, n)) return false;
    p.xmsKb = n;
    return true;
  }
  if (key == "shell") return ParseShell(Lower(value), p);
  if (key == "lfn") {
    if (value != "0" && value != "1") return false;
    p.longNames = value == "1";
    return true;
  }
  knownKey = false;
  return false;
}

}  // namespace

MachineProfile ParseProfile(std::string_view text, std::string& problems) {
  MachineProfile p;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string item = Trim(text.substr(start, comma - start));
    start = comma + 1;
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string::npos) {
      problems += "DOSMACHINE: item \"" + item + "\" has no value, ignored\n";
      continue;
    }
    std::string key = Lower(Trim(item.substr(0, eq)));
    std::string value = Trim(item.substr(eq + 1));
    bool known = false;
    MachineProfile trial = p;
    if (ApplyItem(key, value, trial, known)) {
      p = trial;
    } else if (!known) {
      problems += "DOSMACHINE: unknown item \"" + key + "\", ignored\n";
    } else {
      problems += "DOSMACHINE: bad value \"" + value + "\" for " + key + ", default used\n";
    }
  }
  return p;
}

}  // namespace dos::pc
