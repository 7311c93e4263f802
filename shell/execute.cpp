#include "shell/execute.h"

#include <vector>

#include "dos/exec/exec.h"
#include "dos/files/files.h"
#include "dos/names/drives.h"
#include "shell/batch.h"
#include "shell/commands.h"
#include "shell/environment.h"
#include "shell/messages.h"
#include "shell/redirect.h"
#include "shell/search.h"
#include "shell/shell_state.h"

namespace {

bool EndsCommandName(char c) {
  return c == ' ' || c == '\t' || c == '/' || c == ',' || c == ';' || c == '=' || c == '+';
}

const char* StartFailureMessage(dos::u16 err) {
  switch (err) {
    case dos::kAccessDenied: return msg::kAccessDenied;
    case dos::kInsufficientMemory: return msg::kNoMemory;
    case dos::kBadFormat: return msg::kBadFormat;
    default: return msg::kBadCommand;
  }
}

void RunProgram(const std::string& path, const std::string& tail) {
  std::vector<dos::u8> env = EnvironmentForChild();
  dos::u16 err = dos::ExecProgram(path.c_str(), tail, &env);
  if (err != dos::kOk) {
    Err(StartFailureMessage(err));
    shell.errorLevel = 1;
    return;
  }
  dos::u16 word = dos::GetReturnCode();
  shell.errorLevel = word & 0xFF;
  AfterChild();
  if ((word >> 8) == 1) {
    // The child was stopped by Ctrl-Break: batch processing ends with it.
    EndAllBatches();
    shell.breakSeen = true;
  }
}

// Internal commands whose name may run straight into their argument:
// "ECHO.", "CD\", "CD..".
bool SplitGluedName(const std::string& upper, std::string& name, std::size_t& nameLen) {
  static const char* const kGlued[] = {"CHDIR", "ECHO", "CD"};
  for (const char* n : kGlued) {
    std::string g = n;
    if (upper.size() > g.size() && upper.compare(0, g.size(), g) == 0) {
      char next = upper[g.size()];
      if (next == '.' || (next == '\\' && g != "ECHO")) {
        name = g;
        nameLen = g.size();
        return true;
      }
    }
  }
  return false;
}

bool IsDriveChange(const std::string& word, const std::string& rest) {
  return word.size() == 2 && word[1] == ':' &&
         ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z')) && TrimBlanks(rest).empty();
}

// A pipe's temporary file: in TEMP when it is set, else the current directory.
bool MakePipeFile(std::string& name, dos::u16& handle) {
  std::string dir;
  if (GetVar("TEMP", dir) && !dir.empty()) {
    if (dir.back() != '\\') dir += '\\';
    name = dir;
    if (dos::CreateTempFile(name, 0, handle) == dos::kOk) return true;
  }
  name.clear();
  return dos::CreateTempFile(name, 0, handle) == dos::kOk;
}

void RunRedirected(std::string command) {
  Redirections r;
  if (!TakeRedirections(command, r)) {
    Err(msg::kSyntaxError);
    return;
  }
  SavedHandles saved;
  if (!ApplyRedirections(r, saved)) {
    shell.errorLevel = 1;
    return;
  }
  RunCommandText(command);
  RestoreRedirections(saved);
}

// "a | b | c": each part's output goes to a temporary file that is the next
// part's input, as DOS does it.
void RunPipeline(const std::vector<std::string>& parts) {
  std::string previous;  // the file the next part reads
  for (std::size_t i = 0; i < parts.size() && !shell.exitRequested && !shell.breakSeen; ++i) {
    SavedHandles saved;
    bool ok = true;
    dos::u16 in = 0, out = 0;
    bool haveIn = false, haveOut = false;
    std::string next;
    if (!previous.empty()) {
      ok = dos::OpenFile(previous.c_str(), dos::kOpenRead, in) == dos::kOk;
      haveIn = ok;
      ok = ok && RedirectHandle(in, 0, saved);
    }
    if (ok && i + 1 < parts.size()) {
      ok = MakePipeFile(next, out);
      haveOut = ok;
      ok = ok && RedirectHandle(out, 1, saved);
    }
    if (ok) RunRedirected(parts[i]);
    RestoreRedirections(saved);
    if (haveIn) dos::CloseFile(in);
    if (haveOut) dos::CloseFile(out);
    if (!previous.empty()) dos::DeleteFile(previous.c_str());
    previous = next;
    if (!ok) {
      Err(msg::kFileCreation);
      shell.errorLevel = 1;
      break;
    }
  }
  if (!previous.empty()) dos::DeleteFile(previous.c_str());
}

}  // namespace

void RunCommandText(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '@')) ++i;
  if (i == line.size() || line[i] == ':') return;  // empty, or a label
  std::size_t end = i;
  while (end < line.size() && !EndsCommandName(line[end])) ++end;
  std::string word = line.substr(i, end - i);
  std::string rest = line.substr(end);
  std::string upper = UpperCase(word);

  if (IsDriveChange(word, rest)) {
    dos::u8 drive = static_cast<dos::u8>(upper[0] - 'A');
    if (dos::SetCurrentDrive(drive) != dos::kOk || dos::GetCurrentDrive() != drive) Err(msg::kInvalidDrive);
    return;
  }
  if (const InternalCommand* cmd = FindInternal(upper)) {
    cmd->run(rest);
    return;
  }
  std::string glued;
  std::size_t gluedLen;
  if (SplitGluedName(upper, glued, gluedLen)) {
    FindInternal(glued)->run(word.substr(gluedLen) + rest);
    return;
  }

  std::string path;
  switch (FindCommand(word, path)) {
    case CommandKind::kProgram: RunProgram(path, rest); break;
    case CommandKind::kBatch: StartBatch(path, word, rest, false); break;
    case CommandKind::kNotFound:
      Err(msg::kBadCommand);
      shell.errorLevel = 1;
      break;
  }
}

void ExecuteLine(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '|') {
      parts.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  if (parts.size() == 1) RunRedirected(line);
  else RunPipeline(parts);
}
