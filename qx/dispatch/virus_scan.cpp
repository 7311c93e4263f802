// RunVirusScan: one scanner run after the first successful archive of /S.
#include "qx/dispatch/virus_scan.h"

#include "common/paths.h"
#include "common/strings.h"
#include "dos/files/terminate.h"
#include "qx/dispatch/handlers/frame.h"
#include "qx/dispatch/handlers/messages.h"
#include "qx/job.h"
#include "qx/launch/interpreted.h"
#include "qx/launch/launcher.h"

void RunVirusScan() {
  ShortString target(79);
  target = job.UnpackDir.Empty() ? job.FileSpecs : JoinPath(job.UnpackDir, job.FileSpecs);
  // A scanner batch file (.BAT, .BTM) is started through the swapper, which
  // puts the command interpreter in front of it.
  bool batch = FindText(ShortString(".B"), job.ScannerPath) > 0;
  const ShortString line = job.ScannerPath + " " + target;
  if (LineIsInterpreted(line, batch) && UserTextHasShellChars()) {
    // Not started: counts as a scanner that cannot start.
    WriteMessage(MsgShellCharsRefused(NameOf(job.ScannerPath)));
    MoveToBadArchiveDir();
    dos::Terminate(252);
  }
  RunCommand(line, batch, batch ? 0x0207 : 0);
  if (LastRunResult != 0) MoveToBadArchiveDir();
  dos::Terminate(252);
}
