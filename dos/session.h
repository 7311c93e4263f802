// The DOS session: state DOS keeps for the whole machine (current drive,
// current directory of every drive, the master environment), shared by the
// DOS-layer processes of one process tree.
//
// The first DOS-layer program of a tree is the root. It keeps the state in
// process until it starts a child; then it writes the state to a session file
// and names it in DOSSESSION for its descendants, which attach to it. Every
// change is written through; a parent re-reads the file when a child ends, so
// a variable or a current directory a child set outlives the child. The root
// removes the file at its end; a file left by a root that died is removed the
// next time a session is created.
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

// Size in bytes of the master environment block a root creates (the
// interpreter's /E:n). A size below what the variables need is raised to fit
// them. Effective only before the block is first used.
void SetMasterEnvironmentSize(u16 bytes);

// The master environment block: entries "NAME=value\0", a terminating zero,
// free zero bytes up to the block's fixed size. Byte access for programs that
// edit it in place; call CommitMasterEnvironment after a change.
std::vector<u8>& MasterEnvironmentBlock();
void CommitMasterEnvironment();

// Before starting a child: makes sure the session file exists and is current.
// Returns the value for the child's DOSSESSION (empty when no session could be
// made; the child is then a root of its own).
std::string SessionForChild();

// After a child ended: re-reads the state the child may have changed.
void ReloadSession();

// The entries of the master environment block ("NAME=value").
std::vector<std::string> MasterEnvironmentEntries();
// Rewrites the block with these entries (those that do not fit are left
// out) and publishes it.
void SetMasterEnvironmentEntries(const std::vector<std::string>& entries);

}  // namespace dos
