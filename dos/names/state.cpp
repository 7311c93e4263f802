// The in-process default of the shared DOS state and the backing in use.
#include "dos/names/state.h"

#include <array>

namespace dos {
namespace {

class LocalSharedState : public SharedState {
 public:
  u8 CurrentDrive() override { return drive_; }
  void SetCurrentDrive(u8 drive) override { drive_ = drive; }
  std::string CurrentDir(u8 drive) override { return drive < 26 ? dirs_[drive] : std::string(); }
  void SetCurrentDir(u8 drive, const std::string& dir) override {
    if (drive < 26) dirs_[drive] = dir;
  }

 private:
  u8 drive_ = 2;
  std::array<std::string, 26> dirs_;
};

// Never destroyed: exit actions may still change directories.
LocalSharedState& Local() {
  static auto* state = new LocalSharedState;
  return *state;
}

SharedState* g_installed = nullptr;

}  // namespace

SharedState& State() { return g_installed ? *g_installed : Local(); }
void InstallSharedState(SharedState* state) { g_installed = state; }
SharedState& LocalState() { return Local(); }

}  // namespace dos
