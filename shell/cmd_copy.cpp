// COPY source [dest] [/Y|/-Y] [/A] [/B] [/V]: copies files. A pattern copies
// each match (into a directory, or renamed by a pattern in dest); "a+b"
// (or a pattern onto one file) joins the sources into one file, byte for
// byte. An existing file is replaced after "Overwrite ... (Yes/No/All)?"
// (not asked with /Y or in a batch file).
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

namespace {

struct Source {
  std::string dir;      // directory part as typed
  std::string pattern;  // as typed
};

// The words with "+" joined: "A + B", "A+ B" and "A +B" name one source list.
std::vector<std::string> JoinPlusWords(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  bool glue = false;
  for (const std::string& n : names) {
    if (!out.empty() && (glue || n.front() == '+')) {
      out.back() += n;
    } else {
      out.push_back(n);
    }
    glue = !out.back().empty() && out.back().back() == '+';
  }
  return out;
}

std::vector<Source> SplitSources(const std::string& text) {
  std::vector<Source> sources;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '+') {
      if (i > start) sources.push_back({DirectoryPart(text.substr(start, i - start)), text.substr(start, i - start)});
      start = i + 1;
    }
  }
  return sources;
}

void Copied(int count) {
  std::string n = std::to_string(count);
  Out(std::string(n.size() < 9 ? 9 - n.size() : 0, ' ') + n + " file(s) copied\r\n");
}

// Appends one file to an open one; false when writing failed.
bool AppendFile(dos::u16 out, const std::string& from) {
  dos::u16 in = 0;
  if (dos::OpenFile(from.c_str(), dos::kOpenRead, in) != dos::kOk) return true;
  std::vector<char> buffer(64 * 1024);
  bool ok = true;
  for (;;) {
    dos::u32 got = 0, put = 0;
    if (dos::ReadFileLarge(in, buffer.data(), static_cast<dos::u32>(buffer.size()), got) != dos::kOk || got == 0) break;
    if (dos::WriteFileLarge(out, buffer.data(), got, put) != dos::kOk || put != got) {
      ok = false;
      break;
    }
  }
  dos::CloseFile(in);
  return ok;
}

// "a+b+c dest": the sources one after the other into dest. Without dest the
// first source is the destination and the others are appended to it.
int Join(const std::vector<Source>& sources, std::string dest, OverwriteQuestion& question) {
  std::vector<std::string> files;
  for (const Source& s : sources) {
    for (const FoundEntry& e : FindEntries(s.pattern, 0)) files.push_back(JoinName(s.dir, e.name));
  }
  if (files.empty()) {
    Err("File not found - " + sources.front().pattern + msg::kNewLine);
    return 0;
  }
  const bool append = dest.empty() || IsSameFile(dest, files.front());
  if (dest.empty()) dest = files.front();
  dos::u8 attr = 0;
  if (!append && dos::GetAttributes(dest.c_str(), attr) == dos::kOk && !question.Allows(dest)) return 0;
  dos::u16 out = 0;
  if (append) {
    dos::u32 end = 0;
    if (dos::OpenFile(dest.c_str(), dos::kOpenWrite, out) != dos::kOk || dos::SeekFile(out, 0, 2, end) != dos::kOk) {
      Err(msg::kFileCreation);
      return 0;
    }
  } else if (dos::CreateFile(dest.c_str(), 0, out) != dos::kOk) {
    Err(msg::kFileCreation);
    return 0;
  }
  bool ok = true;
  for (std::size_t i = 0; i < files.size() && ok; ++i) {
    Out(NamePart(files[i]) + msg::kNewLine);
    if (append && i == 0) continue;
    if (IsSameFile(files[i], dest)) {
      Err("Content of destination lost before copy\r\n");
      continue;
    }
    ok = AppendFile(out, files[i]);
  }
  dos::CloseFile(out);
  if (!ok) {
    if (!append) dos::DeleteFile(dest.c_str());
    Err("Insufficient disk space\r\n");
    return 0;
  }
  return 1;
}

}  // namespace

void CmdCopy(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  const std::string bad = UnknownSwitch(words, {"Y", "-Y", "A", "B", "V"});
  if (!bad.empty()) {
    Err("Invalid switch - /" + bad + msg::kNewLine);
    return;
  }
  const std::vector<std::string> names = JoinPlusWords(words.names);
  if (names.empty() || names.size() > 2) {
    Err(names.empty() ? msg::kRequiredParameter : "Too many parameters\r\n");
    return;
  }
  OverwriteQuestion question = OverwriteQuestionFor(words);
  const std::vector<Source> sources = SplitSources(names[0]);
  const std::string dest = names.size() > 1 ? names[1] : std::string();
  if (sources.empty()) {
    Err(msg::kRequiredParameter);
    return;
  }
  const bool destIsDir = dest.empty() || (!HasWildcards(dest) && (IsDirectory(dest) || dest.back() == '\\'));
  if (sources.size() > 1 || (HasWildcards(sources[0].pattern) && !destIsDir && !HasWildcards(dest))) {
    Copied(Join(sources, dest, question));
    return;
  }

  const Source& source = sources[0];
  std::string pattern = source.pattern;
  std::string dir = source.dir;
  if (!HasWildcards(pattern) && IsDirectory(pattern)) {
    dir = JoinName(pattern, "");
    pattern = JoinName(pattern, "*.*");
  }
  const bool many = HasWildcards(pattern);
  const std::vector<FoundEntry> found = FindEntries(pattern, 0);
  if (found.empty()) {
    Err("File not found - " + source.pattern + msg::kNewLine);
    Copied(0);
    return;
  }
  int count = 0;
  for (const FoundEntry& e : found) {
    const std::string name = many ? KeptName(dir, e.name) : NamePart(pattern);
    const std::string from = JoinName(dir, many ? e.name : NamePart(pattern));
    std::string to;
    if (destIsDir) to = JoinName(dest, name);
    else if (HasWildcards(dest)) to = JoinName(DirectoryPart(dest), ApplyWildcardName(NamePart(dest), name));
    else to = dest;
    if (many) Out(name + msg::kNewLine);
    if (IsSameFile(from, to)) {
      Err("File cannot be copied onto itself\r\n");
      continue;
    }
    dos::u8 attr = 0;
    if (dos::GetAttributes(to.c_str(), attr) == dos::kOk && !question.Allows(to)) continue;
    bool writeFailed = false;
    const dos::u16 err = CopyOneFile(from, to, writeFailed);
    if (err == dos::kOk) {
      ++count;
    } else {
      Err(writeFailed ? "Insufficient disk space\r\n" : msg::kFileCreation);
      if (writeFailed) break;
    }
  }
  Copied(count);
}
