#include "shell/file_args.h"

#include <cstdio>

#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/files/long_files.h"
#include "dos/names/drives.h"
#include "dos/names/longnames.h"
#include "dos/pc/keyboard.h"
#include "shell/batch.h"
#include "shell/commands.h"
#include "shell/environment.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

CommandWords SplitCommandWords(const std::string& args) {
  CommandWords words;
  std::size_t i = 0;
  while (i < args.size()) {
    const char c = args[i];
    if (c == ' ' || c == '\t' || c == ',' || c == ';') {
      ++i;
      continue;
    }
    if (c == '/') {
      std::size_t end = i + 1;
      while (end < args.size() && args[end] != ' ' && args[end] != '\t' && args[end] != '/') ++end;
      words.switches.push_back(UpperCase(args.substr(i + 1, end - i - 1)));
      i = end;
      continue;
    }
    std::string name;
    bool quoted = false;
    while (i < args.size()) {
      const char d = args[i];
      if (d == '"') {
        quoted = !quoted;
      } else if (!quoted && (d == ' ' || d == '\t' || d == ',' || d == ';' || d == '/')) {
        break;
      } else {
        name += d;
      }
      ++i;
    }
    words.names.push_back(name);
  }
  return words;
}

bool HasNames(const CommandWords& words, std::size_t count) {
  if (words.names.size() >= count) return true;
  Err(msg::kRequiredParameter);
  return false;
}

bool HasSwitch(const CommandWords& words, const char* name) {
  for (const std::string& s : words.switches)
    if (s == name) return true;
  return false;
}

std::string UnknownSwitch(const CommandWords& words, const std::vector<std::string>& known) {
  for (const std::string& s : words.switches) {
    bool found = false;
    for (const std::string& k : known) found = found || s == k;
    if (!found) return s;
  }
  return std::string();
}

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string DirectoryPart(const std::string& name) {
  const std::size_t cut = name.find_last_of("\\:");
  return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

std::string NamePart(const std::string& name) {
  const std::size_t cut = name.find_last_of("\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string JoinName(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '\\' || dir.back() == ':') return dir + name;
  return dir + "\\" + name;
}

bool IsDirectory(const std::string& name) {
  std::string full;
  if (dos::TrueName(name.c_str(), full) != dos::kOk) return false;
  if (full.size() == 3 && full[1] == ':') return dos::DriveIsMapped(static_cast<dos::u8>(full[0] - 'A'));
  dos::u8 attr = 0;
  return dos::GetAttributes(full.c_str(), attr) == dos::kOk && (attr & dos::kAttrDirectory);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  std::string fa, fb, ha, hb;
  if (dos::TrueName(a.c_str(), fa) != dos::kOk || dos::TrueName(b.c_str(), fb) != dos::kOk) return false;
  if (UpperCase(fa) == UpperCase(fb)) return true;
  // Two drive letters may lead to one host directory.
  return dos::ResolveToHost(fa.c_str(), ha, true) == dos::kOk && dos::ResolveToHost(fb.c_str(), hb, true) == dos::kOk &&
         ha == hb;
}

std::vector<FoundEntry> FindEntries(const std::string& pattern, dos::u8 attrMask) {
  std::vector<FoundEntry> found;
  dos::FindData data;
  for (dos::u16 err = dos::FindFirst(pattern.c_str(), attrMask, data); err == dos::kOk; err = dos::FindNext(data)) {
    FoundEntry e;
    e.name = data.name;
    e.attr = data.attr;
    e.time = data.time;
    e.date = data.date;
    e.size = data.size;
    found.push_back(e);
  }
  return found;
}

std::string LongNameOf(const std::string& dir, const std::string& shortName) {
  std::string full;
  if (dos::TrueName(dir.empty() ? "." : dir.c_str(), full) != dos::kOk) return std::string();
  if (!dos::DriveHasLongNames(static_cast<dos::u8>(full[0] - 'A'))) return std::string();
  std::string longPath;
  if (dos::GetLongPathName(JoinName(full, shortName).c_str(), longPath) != dos::kOk) return std::string();
  return NamePart(longPath);
}

namespace {

// One part (base name or extension) of a wildcard name: "?" takes the
// source's character, "*" the rest of the source part.
std::string ApplyPart(const std::string& pattern, const std::string& source) {
  std::string out;
  std::size_t s = 0;
  for (char p : pattern) {
    if (p == '*') {
      if (s < source.size()) out += source.substr(s);
      return out;
    }
    if (p == '?') {
      if (s < source.size()) out += source[s];
    } else {
      out += p;
    }
    ++s;
  }
  return out;
}

}  // namespace

std::string ApplyWildcardName(const std::string& pattern, const std::string& name) {
  const std::size_t pd = pattern.rfind('.');
  const std::size_t nd = name.rfind('.');
  const std::string pBase = pattern.substr(0, pd);
  const std::string pExt = pd == std::string::npos ? std::string() : pattern.substr(pd + 1);
  const std::string nBase = name.substr(0, nd);
  const std::string nExt = nd == std::string::npos ? std::string() : name.substr(nd + 1);
  std::string out = ApplyPart(pBase, nBase);
  if (pd != std::string::npos) {
    const std::string ext = ApplyPart(pExt, nExt);
    if (!ext.empty()) out += "." + ext;
  }
  return out;
}

char Ask(const std::string& question, const char* answers) {
  Out(question);
  for (;;) {
    const dos::u16 key = dos::pc::ReadKey();
    if (key == dos::pc::kKeyEsc || (key & 0xFF) == 0x03) {
      Out("\r\n");
      return 'N';
    }
    char c = static_cast<char>(key & 0xFF);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const char* a = answers; *a; ++a) {
      if (c == *a) {
        Out(std::string(1, c) + "\r\n");
        return c;
      }
    }
  }
}

std::string GroupedNumber(std::uint64_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string DateText(dos::u16 date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02u", (date >> 5) & 0x0F, date & 0x1F, (1980 + (date >> 9)) % 100);
  return text;
}

std::string TimeText(dos::u16 time) {
  unsigned hour = time >> 11;
  const char half = hour < 12 ? 'a' : 'p';
  hour %= 12;
  if (hour == 0) hour = 12;
  char text[16];
  std::snprintf(text, sizeof text, "%2u:%02u%c", hour, (time >> 5) & 0x3F, half);
  return text;
}

dos::u16 CopyOneFile(const std::string& from, const std::string& to, bool& writeFailed) {
  writeFailed = false;
  dos::u16 in = 0, out = 0;
  dos::u16 err = dos::OpenFile(from.c_str(), dos::kOpenRead, in);
  if (err != dos::kOk) return err;
  dos::u16 time = 0, date = 0;
  dos::GetFileTime(in, time, date);
  if (OnLongNameDrive(DirectoryPart(to))) {
    dos::u16 taken = 0;
    err = dos::LongOpenCreate(to.c_str(), dos::kOpenWrite, 0, dos::kActionReplace | dos::kActionCreate, out, taken);
  } else {
    err = dos::CreateFile(to.c_str(), 0, out);
  }
  if (err != dos::kOk) {
    dos::CloseFile(in);
    return err;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    dos::u32 got = 0, put = 0;
    err = dos::ReadFileLarge(in, buffer.data(), static_cast<dos::u32>(buffer.size()), got);
    if (err != dos::kOk || got == 0) break;
    err = dos::WriteFileLarge(out, buffer.data(), got, put);
    if (err == dos::kOk && put != got) err = dos::kWriteFault;
    if (err != dos::kOk) {
      writeFailed = true;
      break;
    }
  }
  if (err == dos::kOk) dos::SetFileTime(out, time, date);
  dos::CloseFile(in);
  dos::CloseFile(out);
  if (err != dos::kOk) dos::DeleteFile(to.c_str());
  return err;
}

bool OverwriteQuestion::Allows(const std::string& target) {
  if (!ask) return true;
  const char answer = Ask("Overwrite " + target + " (Yes/No/All)?", "YNA");
  if (answer == 'A') ask = false;
  return answer != 'N';
}

OverwriteQuestion OverwriteQuestionFor(const CommandWords& words) {
  OverwriteQuestion q;
  std::string preset;
  GetVar("COPYCMD", preset);
  preset = UpperCase(preset);
  if (HasSwitch(words, "Y")) {
    q.ask = false;
  } else if (HasSwitch(words, "-Y")) {
    q.ask = true;
  } else {
    q.ask = !InBatch() && preset.find("/Y") == std::string::npos;
    if (preset.find("/-Y") != std::string::npos) q.ask = true;
  }
  return q;
}

bool OnLongNameDrive(const std::string& name) {
  std::string full;
  return dos::TrueName(name.empty() ? "." : name.c_str(), full) == dos::kOk &&
         dos::DriveHasLongNames(static_cast<dos::u8>(full[0] - 'A'));
}

std::string KeptName(const std::string& dir, const std::string& shortName) {
  const std::string longName = LongNameOf(dir, shortName);
  return longName.empty() || UpperCase(longName) == shortName ? shortName : longName;
}
