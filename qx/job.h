// QX's run-wide records: the switches (Options), the run and per-archive
// state (Job) and the start-up values. Filled by the driver, read by
// identification, dispatch, the handlers and the launcher.
#pragma once
#include <cstdint>
#include "common/short_string.h"

struct Options {
  bool DeleteArchive = false;     // /D
  bool IdentifyOnly = false;      // /I
  bool MailMode = false;          // /M
  bool NoPaths = false;           // /N
  bool PrintFiles = false;        // /P
  bool Quiet = false;             // /Q
  bool Replace = false;           // /R
  bool ScanViruses = false;       // /S
  bool TestArchive = false;       // /T
  bool UpdateOnly = false;        // /U
  bool ViewContents = false;      // /V
  bool TargetFromName = false;    // /A
  bool MoveBadArchive = false;    // /B
  bool PasswordGiven = false;     // /G
  bool SwapAllowed = false;       // /X
  std::uint16_t SwapMethods = 0;  // 0x0207 with /X
};

struct Job {
  ShortString ArchiveSpec{79};
  ShortString ArchiveName{79};
  ShortString UnpackDir{67};
  ShortString FileSpecs{255};
  ShortString Password{255};
  ShortString BadArchiveDir{255};
  ShortString ScannerPath{79};
  ShortString InboundDir{67};
  ShortString MailTempDir{67};
  ShortString ToolPath{79};
  ShortString ToolAction{255};
  ShortString ToolOptions{255};
  ShortString ToolPassword{255};
  ShortString ArgText{255};
  // The archive as the reports name it: as the user named it (its long
  // name where it has one); empty: ArchiveName.
  ShortString ReportName{255};
  std::uint8_t TypeCode = 0;
  std::uint8_t ExitCode = 0;
  bool IsMultiVolume = false;
  bool IsAvLocked = false;
  bool ProcessThis = true;
};

struct StartupValues {
  ShortString CommandTail{255};
  ShortString ProgramPath{79};
  ShortString ProgramDir{67};
  bool ShellIs4Dos = false;
  ShortString UpperTail{255};
  ShortString InitialDir{67};
};

// The single instances of the run.
extern Options options;
extern Job job;
extern StartupValues startup;
