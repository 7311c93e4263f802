// Reading QX's command line: parameters, switches and their values, the
// target path and the file specifications.
#include "common/paths.h"
#include "common/strings.h"
#include "dos/session/process.h"
#include "qx/driver/driver.h"
#include "qx/job.h"

namespace {

bool IsParamSeparator(std::uint8_t c) { return c <= ' '; }

// Position just after the text that follows `at` up to a blank or the end.
int EndOfValue(const ShortString& s, int at) {
  int p = at;
  while (p <= s.Length() && s[p] != ' ') ++p;
  return p;
}

}  // namespace

bool IsHostFolderWord(const ShortString& word) {
  const dos::HostArgument* a = dos::HostArgumentOf(word.Str());
  return a && a->isDirectory;
}

int ParamCount(const ShortString& tail) {
  int count = 0;
  for (int p = 1; p <= tail.Length();) {
    while (p <= tail.Length() && IsParamSeparator(tail[p])) ++p;
    if (p > tail.Length()) break;
    ++count;
    while (p <= tail.Length() && !IsParamSeparator(tail[p])) ++p;
  }
  return count;
}

ShortString ParamStr(int n, const ShortString& tail) {
  int count = 0;
  for (int p = 1; p <= tail.Length();) {
    while (p <= tail.Length() && IsParamSeparator(tail[p])) ++p;
    if (p > tail.Length()) break;
    const int start = p;
    while (p <= tail.Length() && !IsParamSeparator(tail[p])) ++p;
    if (++count == n) return CopyText(tail, start, p - start);
  }
  return ShortString();
}

bool WantsUsage(const ShortString& tail) { return ParamCount(tail) == 0 || UpperText(ParamStr(1, tail)) == "/?"; }

bool HasSwitch(const ShortString& upperTail, char letter) {
  const char sw[2] = {'/', letter};
  return FindText(ShortString(std::string_view(sw, 2)), upperTail) > 0;
}

void SetSwitches(const ShortString& upperTail) {
  options.DeleteArchive = HasSwitch(upperTail, 'D');
  options.IdentifyOnly = HasSwitch(upperTail, 'I');
  options.MailMode = HasSwitch(upperTail, 'M');
  options.NoPaths = HasSwitch(upperTail, 'N');
  options.PrintFiles = HasSwitch(upperTail, 'P');
  options.Quiet = HasSwitch(upperTail, 'Q');
  options.Replace = HasSwitch(upperTail, 'R');
  options.ScanViruses = HasSwitch(upperTail, 'S');
  options.TestArchive = HasSwitch(upperTail, 'T');
  options.UpdateOnly = HasSwitch(upperTail, 'U');
  options.ViewContents = HasSwitch(upperTail, 'V');
  options.TargetFromName = HasSwitch(upperTail, 'A');
  options.MoveBadArchive = HasSwitch(upperTail, 'B');
  options.PasswordGiven = HasSwitch(upperTail, 'G');
  options.SwapAllowed = HasSwitch(upperTail, 'X');
  options.SwapMethods = options.SwapAllowed ? 0x0207 : 0;
  // Listing wins over printing, printing over testing.
  if (options.ViewContents) {
    options.TestArchive = false;
    options.PrintFiles = false;
  } else if (options.PrintFiles) {
    options.TestArchive = false;
    options.ViewContents = false;
  }
}

ShortString BadArchiveDirAsTyped(const ShortString& tail, const ShortString& upperTail) {
  const int at = FindText("/B", upperTail);
  if (at == 0) return ShortString(255);
  const int from = at + 2;
  ShortString value = CopyText(tail, from, EndOfValue(tail, from) - from);
  const int slash = FindText("/", value);
  if (slash > 0) value.SetLength(slash - 1);
  return ShortString(StripTrailingBackslash(value), 255);
}

ShortString BadArchiveDirFrom(const ShortString& upperTail) { return BadArchiveDirAsTyped(upperTail, upperTail); }

ShortString PasswordFrom(const ShortString& tail, const ShortString& upperTail) {
  const int at = FindText("/G", upperTail);
  if (at == 0) return ShortString(255);
  const int from = at + 2;
  return CopyText(tail, from, EndOfValue(tail, from) - from);
}

TargetAndSpecs SplitTargetAndSpecs(const ShortString& upperTail) {
  TargetAndSpecs r;
  r.ArgText = upperTail;
  const int slash = FindText("/", r.ArgText);
  if (slash > 0) r.ArgText.SetLength(slash - 1);

  const int words = WordCount(r.ArgText);
  if (words > 0) {
    const ShortString last = WordSpan(words, 1, r.ArgText);
    // Started from Linux, an existing folder named the Linux way is the
    // target without its "\" as well (never the archive name itself).
    const bool hostFolder = words > 1 && IsHostFolderWord(last);
    if (last.Last() == '\\' || last.Last() == ':' || hostFolder) {
      r.Target = last;
      if (hostFolder && r.Target.Last() != '\\') AppendChar(r.Target, '\\');
      const int start = WordStart(1, words, r.ArgText);
      DeleteText(r.ArgText, start - 1, last.Length() + 1);
    }
  }

  if (WordCount(r.ArgText) > 1) {
    const int first = WordStart(1, 1, r.ArgText);
    const int afterFirst = first + WordSpan(1, 1, r.ArgText).Length();
    r.FileSpecs = CopyText(r.ArgText, afterFirst, ShortString::kMax);
  } else {
    r.FileSpecs = "*.*";
  }
  return r;
}

ShortString FileSpecsAsTyped(const ShortString& tail, const TargetAndSpecs& words) {
  if (WordCount(words.ArgText) <= 1) return words.FileSpecs;
  const int first = WordStart(1, 1, words.ArgText);
  const int afterFirst = first + WordSpan(1, 1, words.ArgText).Length();
  return ShortString(CopyText(tail, afterFirst, words.FileSpecs.Length()), words.FileSpecs.Capacity());
}

namespace {

// Whether the name part of a path (its first 12 characters, as ExtOf takes
// it) has an extension.
bool HasExtension(const ShortString& path) {
  const std::string_view text = path.View();
  const std::size_t end = text.find_last_of("\\/:");
  const std::string_view name = text.substr(end == std::string_view::npos ? 0 : end + 1, 12);
  return name.find('.') != std::string_view::npos;
}

}  // namespace

ShortString ArchiveNameFor(const ShortString& archiveSpec, const char* foundName) {
  const ShortString found(foundName);
  ShortString name(79);
  // The directory part in front of every name the search finds, formed
  // once for the pattern: the directory with one "\" after it, or the
  // drive and colon alone.
  static ShortString spec(ShortString::kMax), prefix(ShortString::kMax);
  static bool formed = false;
  if (found.Empty()) {
    name = JoinPath(DirOf(archiveSpec), found);
  } else {
    if (!formed || !(spec == archiveSpec)) {
      const ShortString dir = DirOf(archiveSpec);
      prefix = dir;
      if (dir.Last() != ':' && !dir.Empty()) {
        prefix = StripTrailingBackslash(dir);
        if (prefix.Last() == '\\') prefix.SetLength(prefix.Length() - 1);
        AppendChar(prefix, '\\');
      }
      spec = archiveSpec;
      formed = true;
    }
    name = prefix;
    AppendText(name, found);
  }
  if (!HasExtension(name)) AppendChar(name, '.');
  return name;
}

bool PassesMailFilter(const ShortString& archiveName) {
  static const char* const kWeekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  const ShortString ext = ExtOf(archiveName);
  if (ext.Length() < 3) return false;
  const ShortString day = CopyText(ext, 2, 2);
  bool weekday = false;
  for (const char* d : kWeekdays) weekday = weekday || day == d;
  const std::uint8_t last = ext.Last();
  return weekday && ((last >= '0' && last <= '9') || (last >= 'A' && last <= 'Z'));
}
