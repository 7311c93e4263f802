#include "shell/batch.h"

#include "dos/files/files.h"
#include "shell/commands.h"
#include "shell/environment.h"
#include "shell/execute.h"
#include "shell/messages.h"
#include "shell/prompt.h"
#include "shell/shell_state.h"

namespace {

std::vector<BatchContext> stack;
bool loopRunning = false;

constexpr std::size_t kMaxLine = 1024;

bool IsParamDelimiter(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

std::vector<std::string> SplitParams(const std::string& typedName, const std::string& tail) {
  std::vector<std::string> params{typedName};
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && IsParamDelimiter(tail[i])) ++i;
    std::size_t start = i;
    while (i < tail.size() && !IsParamDelimiter(tail[i])) ++i;
    if (i > start) params.push_back(tail.substr(start, i - start));
  }
  return params;
}

// Reads the line at offset; false at the end of the file (or Ctrl-Z).
// missing is set when the file cannot be opened.
bool ReadLineAt(const std::string& file, std::uint32_t& offset, std::string& line, bool& missing) {
  line.clear();
  missing = false;
  dos::u16 h;
  if (dos::OpenFile(file.c_str(), dos::kOpenRead, h) != dos::kOk) {
    missing = true;
    return false;
  }
  dos::u32 pos;
  bool any = false;
  if (dos::SeekFile(h, static_cast<dos::i32>(offset), 0, pos) == dos::kOk) {
    char buf[256];
    bool done = false;
    while (!done) {
      dos::u16 got = 0;
      if (dos::ReadFile(h, buf, sizeof buf, got) != dos::kOk || got == 0) break;
      for (dos::u16 k = 0; k < got; ++k) {
        char c = buf[k];
        if (c == 0x1A) {  // Ctrl-Z ends a text file
          done = true;
          break;
        }
        any = true;
        ++offset;
        if (c == '\n') {
          done = true;
          break;
        }
        if (c != '\r' && line.size() < kMaxLine) line += c;
      }
    }
  }
  dos::CloseFile(h);
  return any;
}

void RunOneLine(std::string line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] == ':') return;  // a label
  line = ExpandBatchLine(line.substr(i), stack.back());
  bool quiet = !line.empty() && line[0] == '@';
  if (TrimBlanks(line).empty()) return;
  if (shell.echo && !quiet) Out(std::string(msg::kNewLine) + PromptText() + line + msg::kNewLine);
  ExecuteLine(quiet ? line.substr(1) : line);
}

void RunLoop() {
  loopRunning = true;
  while (!stack.empty() && !shell.exitRequested) {
    BatchContext& ctx = stack.back();
    std::string line;
    bool missing;
    std::uint32_t offset = ctx.offset;
    if (!ReadLineAt(ctx.file, offset, line, missing)) {
      if (missing) Err(msg::kBatchMissing);
      stack.pop_back();
      continue;
    }
    ctx.offset = offset;
    RunOneLine(line);
  }
  loopRunning = false;
}

}  // namespace

void StartBatch(const std::string& file, const std::string& typedName, const std::string& tail, bool call) {
  BatchContext ctx;
  ctx.file = file;
  ctx.params = SplitParams(typedName, tail);
  if (!call && !stack.empty()) stack.back() = ctx;
  else stack.push_back(ctx);
  if (!loopRunning) RunLoop();
}

bool InBatch() { return !stack.empty(); }
BatchContext& CurrentBatch() { return stack.back(); }
void EndAllBatches() { stack.clear(); }
void EndCurrentBatch() {
  if (!stack.empty()) stack.pop_back();
}

bool JumpToLabel(const std::string& label) {
  if (stack.empty()) return false;
  std::string want = UpperCase(label.substr(0, 8));
  BatchContext& ctx = stack.back();
  std::uint32_t offset = 0;
  std::string line;
  bool missing;
  while (ReadLineAt(ctx.file, offset, line, missing)) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] != ':') continue;
    std::string rest;
    std::string name = FirstWord(t.substr(1), rest);
    if (UpperCase(name.substr(0, 8)) == want) {
      ctx.offset = offset;
      return true;
    }
  }
  return false;
}

std::string ExpandBatchLine(const std::string& line, const BatchContext& ctx) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c != '%' || i + 1 >= line.size()) {
      out += c;
      ++i;
      continue;
    }
    char n = line[i + 1];
    if (n == '%') {
      out += '%';
      i += 2;
    } else if (n >= '0' && n <= '9') {
      std::size_t k = ctx.first + static_cast<std::size_t>(n - '0');
      if (k < ctx.params.size()) out += ctx.params[k];
      i += 2;
    } else {
      std::size_t close = line.find('%', i + 1);
      if (close == std::string::npos) {
        out += line.substr(i);  // no closing "%": the text stays as it is
        break;
      }
      std::string value;
      if (GetVar(line.substr(i + 1, close - i - 1), value)) out += value;
      i = close + 1;
    }
  }
  return out;
}
