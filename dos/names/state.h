// The machine-wide DOS state that processes of one tree share: current drive
// and current directory per drive. The layer keeps it in-process by default;
// the session (dos/session/session.h, which also holds the master environment)
// installs a shared backing.
#pragma once
#include <string>
#include "dos/types.h"

namespace dos {

class SharedState {
 public:
  virtual ~SharedState() = default;
  // Drive numbers 0 = A, 1 = B ...
  virtual u8 CurrentDrive() = 0;
  virtual void SetCurrentDrive(u8 drive) = 0;
  // Current directory of a drive in DOS form without drive and leading
  // backslash, upper case ("TMP\NEW"; empty at the root).
  virtual std::string CurrentDir(u8 drive) = 0;
  virtual void SetCurrentDir(u8 drive, const std::string& dir) = 0;
};

// The state in use; the in-process default until another is installed.
SharedState& State();
// Installs a backing (nullptr returns to the in-process default). The caller
// keeps ownership.
void InstallSharedState(SharedState* state);
// The in-process default (for a session that starts from it).
SharedState& LocalState();

}  // namespace dos
