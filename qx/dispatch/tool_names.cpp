// QX.CFG: one "KEY=value" per line in the program's directory, overriding
// the built-in unpacker names of the tool-name table.
#include "qx/dispatch/tool_names.h"

#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/files.h"
#include "qx/dispatch/tool_name_defaults.h"

namespace {

constexpr int kLineCapacity = 127;
constexpr int kNameCapacity = 79;
constexpr char kCtrlZ = 0x1A;

struct ToolTable {
  ShortString names[kToolFamilies][kToolSlots];
  ToolTable() { Reset(); }
  void Reset() {
    for (int f = 0; f < kToolFamilies; ++f)
      for (int s = 0; s < kToolSlots; ++s) names[f][s] = ShortString(kToolDefaults[f].names[s], kNameCapacity);
  }
};

ToolTable& Table() {
  static ToolTable table;
  return table;
}

// Reads a DOS text file line by line: CR LF (or a lone CR or LF) ends a
// line, Ctrl-Z ends the file; of a longer line only the first 128
// characters are kept (so that it shows as too long).
class TextLines {
 public:
  explicit TextLines(dos::u16 handle) : handle_(handle) {}

  bool Next(ShortString& line) {
    line.Clear();
    bool any = false;
    for (;;) {
      char c;
      if (!Get(c)) return any;
      any = true;
      if (c == '\n') return true;
      if (c == '\r') {
        char next;
        if (Get(next) && next != '\n') Unget();
        return true;
      }
      // One character more than a line holds: the caller sees that it was longer.
      if (line.Length() <= kLineCapacity) AppendChar(line, static_cast<std::uint8_t>(c));
    }
  }

 private:
  bool Get(char& c) {
    if (pos_ == len_) {
      if (ended_) return false;
      dos::u16 got = 0;
      if (dos::ReadFile(handle_, buf_, sizeof buf_, got) != dos::kOk || got == 0) {
        ended_ = true;
        return false;
      }
      pos_ = 0;
      len_ = got;
    }
    c = buf_[pos_++];
    if (c == kCtrlZ) {
      ended_ = true;
      pos_ = len_ = 0;
      return false;
    }
    return true;
  }
  void Unget() { --pos_; }

  dos::u16 handle_;
  char buf_[4096];
  dos::u16 pos_ = 0, len_ = 0;
  bool ended_ = false;
};

}  // namespace

const ShortString& ToolName(int family, int slot) {
  static const ShortString empty(kNameCapacity);
  if (family < 1 || family > kToolFamilies || slot < 1 || slot > kToolSlots) return empty;
  return Table().names[family - 1][slot - 1];
}

const char* ToolKeyPrefix(int family) {
  if (family < 1 || family > kToolFamilies) return "";
  return kToolDefaults[family - 1].keyPrefix;
}

void ResetToolNames() { Table().Reset(); }

void ApplyConfigLine(const ShortString& rawLine) {
  // A line longer than 127 characters is not read: cut, its value could
  // name another program.
  if (rawLine.Length() > kLineCapacity) return;
  const ShortString line = UpperText(StripChar('B', ' ', ShortString(rawLine, kLineCapacity)));
  for (int f = 0; f < kToolFamilies; ++f) {
    for (int s = 0; s < kToolSlots; ++s) {
      ShortString key(kToolDefaults[f].keyPrefix);
      AppendChar(key, 'U');
      AppendChar(key, static_cast<std::uint8_t>('1' + s));
      AppendChar(key, '=');
      if (FindText(key, line) != 1) continue;
      const ShortString value = CopyText(line, key.Length() + 1, ShortString::kMax);
      // A value longer than 79 characters would be cut to another program's
      // name: the built-in name stays.
      if (!value.Empty() && value.Length() <= kNameCapacity) Table().names[f][s] = value;
      return;
    }
  }
}

void LoadConfig() {
  // No directory of its own (a path too long for DOS): no QX.CFG, never
  // one of the current directory.
  const ShortString dir = OwnDir();
  if (dir.Empty()) return;
  const ShortString file = JoinPath(dir, "QX.CFG");
  if (!FileExists(file)) return;
  dos::u16 handle = 0;
  // A file that cannot be opened leaves the defaults in place.
  if (dos::OpenFile(file.CStr().c_str(), dos::kOpenRead | dos::kOpenNoInherit, handle) != dos::kOk) return;
  TextLines lines(handle);
  ShortString line(kLineCapacity + 1);
  while (lines.Next(line)) ApplyConfigLine(line);
  dos::CloseFile(handle);
}
