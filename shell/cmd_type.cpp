// TYPE file: the file's bytes on standard output, up to a Ctrl-Z as DOS
// shows a text file.
#include <string>
#include <vector>

#include "dos/files/files.h"
#include "shell/commands.h"
#include "shell/file_args.h"
#include "shell/messages.h"
#include "shell/shell_state.h"

void CmdType(const std::string& args) {
  const CommandWords words = SplitCommandWords(args);
  if (!HasNames(words, 1)) return;
  const std::string& name = words.names[0];
  if (HasWildcards(name)) {
    Err("Invalid filename or file not found\r\n");
    return;
  }
  dos::u16 handle = 0;
  if (IsDirectory(name) || dos::OpenFile(name.c_str(), dos::kOpenRead, handle) != dos::kOk) {
    Err("File not found - " + name + msg::kNewLine);
    return;
  }
  std::vector<char> buffer(32 * 1024);
  for (;;) {
    dos::u32 got = 0;
    if (dos::ReadFileLarge(handle, buffer.data(), static_cast<dos::u32>(buffer.size()), got) != dos::kOk || got == 0)
      break;
    const std::string_view chunk(buffer.data(), got);
    const std::size_t eof = chunk.find('\x1A');
    Out(chunk.substr(0, eof));
    if (eof != std::string_view::npos) break;
  }
  dos::CloseFile(handle);
}
