// DIR [name] [/W] [/B] [/P] [/A]: the entries of a directory, as DOS lists
// them: 8.3 name, size or <DIR>, date and time, the long name where the
// drive has long names; /W five names a line, /B names only, /P a pause a
// screen (only on a terminal), /A hidden and system entries too.
#include <cstdint>
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "dos/pc/keyboard.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

namespace {

constexpr int kLinesPerScreen = 23;

struct Listing {
  bool pause = false;
  int lines = 0;
};

void Line(Listing& l, const std::string& text) {
  Out(text + msg::kNewLine);
  if (l.pause && ++l.lines >= kLinesPerScreen) {
    Out("Press any key to continue . . .\r\n");
    dos::pc::ReadKey();
    l.lines = 0;
  }
}

std::string PadRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// "NAME     EXT" of an 8.3 name ("." and ".." stay whole).
std::string NameColumns(const std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0) return PadRight(name, 12);
  return PadRight(name.substr(0, dot), 8) + " " + PadRight(name.substr(dot + 1), 3);
}

// The pattern a DIR argument stands for: a directory lists its entries, a
// name without extension all its extensions, nothing the current directory.
std::string PatternOf(const std::string& arg) {
  if (arg.empty()) return "*.*";
  if (!HasWildcards(arg) && IsDirectory(arg)) return JoinName(arg, "*.*");
  const std::string last = NamePart(arg);
  if (last.find('.') == std::string::npos && !HasWildcards(arg) && !last.empty()) return arg + ".*";
  return arg;
}

}  // namespace

void CmdDir(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  const std::string bad = UnknownSwitch(words, {"W", "B", "P", "A", "-P", "-W"});
  if (!bad.empty()) {
    Err("Invalid switch - /" + bad + msg::kNewLine);
    return;
  }
  const bool wide = HasSwitch(words, "W");
  const bool bare = HasSwitch(words, "B");
  Listing listing;
  listing.pause = HasSwitch(words, "P") && dos::HandleIsConsole(1);
  const dos::u8 mask = dos::kAttrDirectory | (HasSwitch(words, "A") ? dos::kAttrHidden | dos::kAttrSystem : 0);

  const std::string pattern = PatternOf(words.names.empty() ? std::string() : words.names[0]);
  const std::string dir = DirectoryPart(pattern);
  std::string fullDir;
  if (dos::TrueName(dir.empty() ? "." : dir.c_str(), fullDir) != dos::kOk) {
    Err(std::string(msg::kInvalidDrive));
    return;
  }
  const std::vector<FoundEntry> entries = FindEntries(pattern, mask);

  if (!bare) {
    Line(listing, "");
    Line(listing, std::string(" Volume in drive ") + fullDir[0] + " has no label");
    Line(listing, " Directory of " + fullDir);
    Line(listing, "");
  }
  if (entries.empty()) {
    if (!bare) Out(msg::kFileNotFound);
    return;
  }

  std::uint64_t bytes = 0;
  std::string row;
  int inRow = 0;
  for (const FoundEntry& e : entries) {
    const bool isDir = (e.attr & dos::kAttrDirectory) != 0;
    if (!isDir) bytes += e.size;
    if (bare) {
      if (e.name == "." || e.name == "..") continue;
      const std::string longName = LongNameOf(dir, e.name);
      Line(listing, longName.empty() ? e.name : longName);
    } else if (wide) {
      row += PadRight(isDir ? "[" + e.name + "]" : e.name, 16);
      if (++inRow == 5) {
        Line(listing, row.substr(0, row.find_last_not_of(' ') + 1));
        row.clear();
        inRow = 0;
      }
    } else {
      std::string text = NameColumns(e.name) +
                         (isDir ? std::string(" <DIR>        ") : PadLeft(GroupedNumber(e.size), 14)) + " " +
                         DateText(e.date) + "  " + TimeText(e.time);
      const std::string longName = e.name == "." || e.name == ".." ? std::string() : LongNameOf(dir, e.name);
      if (!longName.empty() && UpperCase(longName) != e.name) text += " " + longName;
      Line(listing, text);
    }
  }
  if (bare) return;
  if (inRow > 0) Line(listing, row.substr(0, row.find_last_not_of(' ') + 1));
  Line(listing,
       PadLeft(std::to_string(entries.size()), 9) + " file(s) " + PadLeft(GroupedNumber(bytes), 14) + " bytes");
  std::uint64_t freeBytes = 0, total = 0;
  dos::GetFreeSpace(static_cast<dos::u8>(fullDir[0] - 'A' + 1), freeBytes, total);
  Line(listing, std::string(18, ' ') + PadLeft(GroupedNumber(freeBytes), 14) + " bytes free");
}
