// The DOS session: state DOS keeps for the whole machine (current drive,
// current directory of every drive, the master environment), shared by the
// DOS-layer processes of one process tree.
//
// The first DOS-layer program of a tree is the root. It keeps the state in
// process until it starts a child; then it writes the state to a session file
// and names it in DOSSESSION for its descendants, which attach to it. Every
// change is written through; a parent re-reads the file when a child ends, so
// a variable or a current directory a child set outlives the child.
//
// The file lives in a private directory of the root's own, made with mkdtemp
// in $TMPDIR (mode 0700, "qxsession.<pid>.XXXXXX/session", files 0600,
// created exclusively and never through a link). A process joins only a
// regular file of its own user in such a directory. The root removes both at
// its end, also when SIGTERM, SIGHUP or SIGQUIT ends it; a directory left by a
// root that died otherwise is removed the next time a session is created.
//
// When the session cannot be made or written, the DOS layer says so on
// standard error and the child gets an empty DOSSESSION, so that a program
// whose work is the shared state (Hutch) can fail instead of losing it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "dos/types.h"

namespace dos {

// Joins the session named by DOSSESSION when its root is alive; otherwise the
// process is its own root. Called once at start-up.
void AttachSession();

// True when this process attached to a session of another (root) process.
bool SessionIsInherited();

// False when changes to the shared state cannot reach the parent: the parent
// could not make a session for this process, the one it named was refused,
// or writing to it failed.
bool SessionWritable();

// Size in bytes of the master environment block a root creates (the
// interpreter's /E:n). A size below what the variables need is raised to fit
// them. Effective only before the block is first used.
void SetMasterEnvironmentSize(u16 bytes);

// The master environment block: entries "NAME=value\0", a terminating zero,
// free zero bytes up to the block's fixed size. Byte access for programs that
// edit it in place; call CommitMasterEnvironment after a change (false when
// the change could not be written to the session).
std::vector<u8>& MasterEnvironmentBlock();
bool CommitMasterEnvironment();

// Before starting a child: makes sure the session file exists and is current.
// Returns the value for the child's DOSSESSION (empty when no session could be
// made: the child then runs as a root of its own and knows it).
std::string SessionForChild();

// After a child ended: re-reads the state the child may have changed.
void ReloadSession();

// The entries of the master environment block ("NAME=value").
std::vector<std::string> MasterEnvironmentEntries();
// Rewrites the block with these entries (those that do not fit are left
// out) and publishes it.
void SetMasterEnvironmentEntries(const std::vector<std::string>& entries);

}  // namespace dos
