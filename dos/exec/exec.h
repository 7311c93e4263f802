// Program execution (INT 21h 4B00h) and the child's termination word (4Dh).
//
// The DOS program name resolves through the drives to a host program, which
// runs as a host process to its end:
// - argv is the command tail split at blanks, as the program's shell would
//   have given it: a DOS path (a drive or a "\") becomes its host path, a
//   word that names an existing entry its host name (relative names stay
//   relative), a pattern the host names it matches (see HostArgsFromTail);
// - the exact tail travels in DOSTAIL (guarded by DOSTAILPID = the child's
//   pid), so a child built on this layer sees the tail DOS would give it;
// - the environment is the DOS environment block with PATH in host form;
// - the working directory is the host form of the DOS current directory;
// - DOS handles 0-2 are the child's standard streams (redirection made with
//   ForceDupHandle included); handles opened no-inherit are closed in it;
// - keys stuffed into the BIOS keyboard ring reach it ahead of its stdin.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "dos/types.h"

namespace dos {

// The longest command tail DOS passes (PSP:81h, before the CR).
constexpr int kMaxTail = 126;

// INT 21h 4B00h. program: ASCIIZ DOS name of the program. tail: the command
// tail as it will stand at PSP:81h, without count byte and CR (longer tails
// are cut to 126 characters). environment: a DOS environment block
// ("NAME=value\0 ... \0\0", a count word and path may follow) or nullptr for a
// copy of this program's environment.
// Returns 0 when the child ran (GetReturnCode then gives its termination
// word) or the DOS error why it could not start: 2 file not found, 3 path not
// found, 5 access denied (a directory, no permission), 8 not enough memory,
// 11 bad format (not a program: batch files included), 15 invalid drive.
u16 ExecProgram(const char* program, std::string_view tail, const std::vector<u8>* environment = nullptr);

// INT 21h 4Dh: termination word of the last child: type in the high byte
// (0 normal, 1 Ctrl-Break, 2 critical-error abort, 3 resident), exit code in
// the low byte. A host child that died of SIGINT ended by Ctrl-Break (0100h);
// one killed by another signal ends "normally" with 128 + the signal number,
// so that it never looks like success. Like DOS, the word is cleared once it
// has been read.
u16 GetReturnCode();

// The host argv words for a command tail (without argv[0]), for a child
// that works in the current directory:
// - a word with a drive or a "\" is its host path (created names in lower
//   case); relative to the current directory when the word is relative;
// - a bare word that names an existing file or directory is its host name
//   ("MYPHOT~1.ZIP" is "My Photos 2024.zip", "SECRET.ZIP" is "secret.zip");
// - a pattern with a drive or a "\" ("C:\OUT\*.*", ".\*.TXT") is every
//   file and directory it matches (not the hidden ones), case-insensitively,
//   in directory order; a bare pattern ("*.*", "*.TXT": it may name archive
//   members) and one that matches nothing stay as they are ("*.*" as "*");
// - words with a "/" (switches) and everything else stay as written.
std::vector<std::string> HostArgsFromTail(std::string_view tail);
// The host environment entries for a DOS environment block: every variable,
// with PATH translated to host directories joined by ":" (entries that do not
// resolve are left out).
std::vector<std::string> HostEnvFromBlock(const std::vector<u8>& block);

}  // namespace dos
