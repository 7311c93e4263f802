// Host programs that a DOS program of ours reads a format through (the
// stand-in unpackers run Debian's arj, nomarch and arc): found along the host
// PATH, never this very program under another name; started with an argv the
// caller builds, never through a shell, with no terminal (standard input and
// standard error are the null device), in a directory the caller names.
// What must not show in the host's process list (a password) reaches the
// tool another way (HostToolInput): argv is readable by every local user,
// its environment and what it reads only by this user.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "dos/types.h"

namespace dos {

// The host program called name along the host PATH that is not this program
// itself (nor a link to it); "" when there is none.
std::string FindHostTool(const char* name);

// One argv word: a literal text, or a DOS name passed as its host path.
struct ToolArg {
  std::string text;
  bool dosName = false;
};

// What a tool is given beside its argv.
struct HostToolInput {
  // Read on its standard input, then the end of it ("": the null device).
  std::string stdinText;
  // Typed on a pseudo-terminal held by this program, the controlling
  // terminal of the tool's own session, when the tool turns echo off there
  // to ask (a password question; again when it asks to confirm). Its
  // standard handles stay as they are. "": no terminal, no session of its
  // own.
  std::string terminalAnswer;
  // NAME=value entries put into its environment, in place of the same names.
  std::vector<std::string> env;
};

// Runs tool (as FindHostTool gave it) with args, in the DOS directory cwd.
// Its standard output goes to the DOS file stdoutFile (created; never
// through a link) or, when that is empty, to the null device. Returns 0 and
// the termination word (exit code in the low byte), or the DOS error why it
// could not start. The tool runs in a process group of its own, never in
// the terminal's foreground: Ctrl-C reaches this program, which passes it
// on. A tool ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT, or one that was
// passed a Ctrl-C, ends this program by the same signal after its signal
// clean-up (the private directories, partial files): the stop was meant for
// the whole run.
u16 RunHostTool(const std::string& tool, const std::vector<ToolArg>& args, const std::string& cwd,
                const std::string& stdoutFile, u16& termWord, const HostToolInput& input = {});

// A new private directory (mode 0700) under the host's temporary directory
// (TMPDIR, else /tmp), by its DOS name. 0 or the DOS error (kPathNotFound
// when no drive reaches it). Until RemovePrivateDir, a signal that ends the
// program (fatal_signals.h) removes it with all it holds (up to 4 at a time).
u16 MakePrivateDir(std::string& dosName);
// The bytes this user may still write in the file system of the DOS
// directory dosName. 0 or the DOS error.
u16 FreeSpaceAt(const std::string& dosName, std::uint64_t& freeBytes);
// Removes a directory made by MakePrivateDir with all it holds, removing
// links themselves and never what they point to.
void RemovePrivateDir(const std::string& dosName);

}  // namespace dos
