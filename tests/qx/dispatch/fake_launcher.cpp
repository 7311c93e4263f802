// Stands in for qx/launch/launcher: the linker takes these definitions, so
// the real launcher objects are never pulled into the unit tests.
#include "tests/qx/dispatch/fake_launcher.h"

#include <cstdio>

#include "common/current_dir.h"
#include "qx/launch/launcher.h"

FakeLauncher fakeLauncher;
std::int16_t LastRunResult = 0;

void RunCommand(const ShortString& line, bool swapAllowed, std::uint16_t swapMethods) {
  RecordedRun run{line.Str(), swapAllowed, swapMethods, GetDir(0).Str(), fakeLauncher.stuffed};
  fakeLauncher.runs.push_back(run);
  // Death tests see the runs on standard error.
  std::fprintf(stderr, "RUN[%s] swap=%d/%04X\n", run.line.c_str(), swapAllowed ? 1 : 0, swapMethods);
  if (fakeLauncher.duringRun) fakeLauncher.duringRun();
  LastRunResult = 0;
  if (!fakeLauncher.results.empty()) {
    LastRunResult = fakeLauncher.results.front();
    fakeLauncher.results.pop_front();
  }
}

void StuffKeys(const ShortString& keys) { fakeLauncher.stuffed = ShortString(keys, 15).Str(); }

void ClearKeys() {
  fakeLauncher.stuffed.clear();
  ++fakeLauncher.clears;
}
