// Program end: the exit actions, then the console, the handles and the
// printer command closed, on every way out.
#include "dos/files/terminate.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <vector>

#include "dos/files/console.h"
#include "dos/files/devices.h"
#include "dos/files/handles.h"

namespace dos {
namespace {

std::vector<ExitAction> g_exitActions;
bool g_terminating = false;

void RunExitActions() {
  while (!g_exitActions.empty()) {
    ExitAction a = g_exitActions.back();
    g_exitActions.pop_back();
    a();
  }
}

// A normal return from main: the exit actions, then the printer command
// gets the end of its input and is waited for (every handle that may hold
// its pipe is closed first).
void FinishAtExit() {
  FlushConsoleOutput();
  RunExitActions();
  HoldConsoleOutput(false);
  CloseAllHandles();
  ClosePrinter();
}

[[noreturn]] void OnRunTimeError() {
  FlushConsoleOutput();
  RunExitActions();
  std::abort();
}

}  // namespace

void AddExitAction(ExitAction action) {
  if (action) g_exitActions.push_back(action);
}

void Terminate(u8 code) {
  if (g_terminating) _exit(code);
  g_terminating = true;
  FinishAtExit();
  std::exit(code);
}

void EndEveryWayThroughExitActions() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  std::set_terminate(OnRunTimeError);
  std::atexit(FinishAtExit);
}

}  // namespace dos
