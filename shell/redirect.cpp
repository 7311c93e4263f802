#include "shell/redirect.h"

#include "dos/files/files.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

namespace {

bool EndsName(char c) { return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|'; }

void SkipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

}  // namespace

bool TakeRedirections(std::string& line, Redirections& r) {
  std::string rest;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '<' && c != '>') {
      rest += c;
      ++i;
      continue;
    }
    bool append = false;
    ++i;
    if (c == '>' && i < line.size() && line[i] == '>') {
      append = true;
      ++i;
    }
    SkipBlanks(line, i);
    std::size_t start = i;
    while (i < line.size() && !EndsName(line[i])) ++i;
    std::string name = line.substr(start, i - start);
    if (name.empty()) return false;
    if (c == '<') {
      r.input = name;
    } else {
      r.output = name;
      r.append = append;
    }
  }
  line = rest;
  return true;
}

bool RedirectHandle(dos::u16 source, dos::u16 target, SavedHandles& saved) {
  if (saved.saved[target] < 0) {
    dos::u16 dup;
    if (dos::DupHandle(target, dup) != dos::kOk) return false;
    saved.saved[target] = dup;
  }
  return dos::ForceDupHandle(source, target) == dos::kOk;
}

void RestoreRedirections(SavedHandles& saved) {
  for (dos::u16 h = 0; h < 2; ++h) {
    if (saved.saved[h] < 0) continue;
    dos::u16 dup = static_cast<dos::u16>(saved.saved[h]);
    dos::ForceDupHandle(dup, h);
    dos::CloseFile(dup);
    saved.saved[h] = -1;
  }
}

bool ApplyRedirections(const Redirections& r, SavedHandles& saved) {
  if (!r.input.empty()) {
    dos::u16 h;
    if (dos::OpenFile(r.input.c_str(), dos::kOpenRead, h) != dos::kOk) {
      Err(msg::kFileNotFound);
      return false;
    }
    bool ok = RedirectHandle(h, 0, saved);
    dos::CloseFile(h);
    if (!ok) {
      RestoreRedirections(saved);
      Err(msg::kFileNotFound);
      return false;
    }
  }
  if (!r.output.empty()) {
    dos::u16 h;
    dos::u16 err = 1;
    if (r.append) {
      err = dos::OpenFile(r.output.c_str(), dos::kOpenWrite, h);
      if (err == dos::kOk) {
        dos::u32 pos;
        dos::SeekFile(h, 0, 2, pos);
      }
    }
    if (err != dos::kOk) err = dos::CreateFile(r.output.c_str(), 0, h);
    if (err != dos::kOk) {
      RestoreRedirections(saved);
      Err(msg::kFileCreation);
      return false;
    }
    bool ok = RedirectHandle(h, 1, saved);
    dos::CloseFile(h);
    if (!ok) {
      RestoreRedirections(saved);
      Err(msg::kFileCreation);
      return false;
    }
  }
  return true;
}
