#include "vex/driver.h"

#include <cstring>
#include <string>
#include <vector>

#include "dos/files/critical.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/pc/arena.h"
#include "dos/pc/breaks.h"
#include "dos/pc/keyboard.h"
#include "dos/session/process.h"
#include "vex/console.h"
#include "vex/decoder/crc.h"
#include "vex/dictionary.h"
#include "vex/extract.h"
#include "vex/fslayer.h"
#include "vex/listing.h"
#include "vex/messages.h"
#include "vex/paths.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

namespace {

std::uint16_t IoSegment = 0;
dos::pc::InterruptHandler PreviousCtrlC = nullptr;
dos::pc::InterruptHandler PreviousCtrlBreak = nullptr;
bool HandlersInstalled = false;

std::vector<std::string> SplitTail(const std::string& tail) {
  std::vector<std::string> words;
  std::string word;
  for (char c : tail) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Ctrl-C and Ctrl-Break put an ESC in front of the keyboard buffer, so the
// next PollEscape cancels the run in an orderly way.
void BreakHandler() { dos::pc::PushKeyFront(0x001B); }

dos::CriticalAnswer CriticalErrorHandler(dos::u8 drive, dos::u16, bool) {
  CriticalDrive = static_cast<char>('A' + drive);
  ErrorCode = kExitFatal;
  return dos::CriticalAnswer::kFail;
}

dos::pc::CriticalAction PcCriticalErrorHandler(const dos::pc::CriticalErrorInfo& info) {
  CriticalErrorHandler(info.drive, info.errorCode, info.isWrite);
  return dos::pc::kCriticalFail;
}

bool DecideOutputNotConsole() {
  std::uint16_t out = 0, con = 0, handle;
  dos::GetDeviceInfo(1, out);
  if (dos::OpenFile("CON", dos::kOpenWrite, handle) == 0) {
    dos::GetDeviceInfo(handle, con);
    dos::CloseFile(handle);
  }
  return ((out ^ con) & 0x40AF) != 0;
}

void ShowUsage(bool help) {
  Write(kMsgUsage);
  if (!help) ErrorCode = kExitUsage;
}

void ShutDown() {
  ReportAuthenticity();
  if (IoSegment) dos::pc::FreeMemory(IoSegment);
  IoSegment = 0;
  IoBuffer = nullptr;
  ReleaseMemory();
  if (HandlersInstalled) {
    dos::pc::SetInterruptHandler(0x23, PreviousCtrlC);
    dos::pc::SetInterruptHandler(0x1B, PreviousCtrlBreak);
    HandlersInstalled = false;
  }
  Write("\n");
}

void Dispatch(char command) {
  switch (command) {
    case 'E': ExtractOrTest(LoopCommand::kExtractFlat); break;
    case 'X': ExtractOrTest(LoopCommand::kExtractWithPaths); break;
    case 'T': ExtractOrTest(LoopCommand::kTest); break;
    case 'L': ListArchive(false); break;
    case 'V': ListArchive(true); break;
  }
}

// True when the file opens (a file that does not has had its message).
bool OpensForReading(const char* path) {
  std::uint16_t handle;
  if (OpenRead(path, handle) != 0) return false;
  dos::CloseFile(handle);
  return true;
}

// The loop over the files matching the archive name.
void ProcessArchives(char command, const char* archive, const char* destination) {
  char name[kPathSize];
  CompleteArchiveName(archive, name, kPathSize);
  bool wildcards = HasWildcards(name);
  dos::FindData found;
  if (dos::FindFirst(name, 6, found) != 0) {
    Print(kMsgArchiveNotFound, name);
    ShowUsage(false);
    return;
  }
  // The directory part ends at the last "\\" or "/" (DOS takes both).
  const char* slash = std::strrchr(name, '\\');
  if (const char* forward = std::strrchr(name, '/'); forward && (!slash || forward > slash)) slash = forward;
  std::size_t dirLength = slash ? static_cast<std::size_t>(slash - name) + 1 : 0;
  do {
    if (found.name[0] == '.') continue;
    char path[kPathSize];
    std::memcpy(path, name, dirLength);
    path[dirLength] = 0;
    AppendText(path, found.name, kPathSize);
    if (!OpenArchive(path, false)) {
      if (wildcards) continue;
      // Said before the usage text, so that the user learns why (a file
      // that cannot be opened has had its own message).
      if (OpensForReading(path)) Print(kMsgNotVexArchive, path);
      ShowUsage(false);
      return;
    }
    if (Archive.VolumeNumber != 0) {
      Write(kMsgFirstVolume);
      CloseArchive();
      continue;
    }
    // A listing does not use the destination; the other commands need all
    // of it.
    bool listing = command == 'L' || command == 'V';
    if (ResolveDestination(destination) || listing) {
      DecideLongNames(DestinationDir[0]);
      Dispatch(command);
    } else {
      Print(kMsgDestinationTooLong, destination ? destination : ".");
      ErrorCode = kExitUsage;
    }
    CloseArchive();
    if (ErrorCode != 0) {
      Write(kMsgErrorOccurred);
      if (CriticalDrive) Print(kMsgCriticalError, CriticalDrive);
    }
  } while (PollEscape() == 0 && dos::FindNext(found) == 0);
}

}  // namespace

int RunDevex() {
  std::vector<std::string> args = SplitTail(dos::CommandTail());
  bool help = !args.empty() && args[0] == "/?";
  Write(kMsgBanner);
  BuildCrcTable();
  std::uint16_t largest;
  if (dos::pc::AllocateMemory(2048, IoSegment, largest) != 0) {
    IoSegment = 0;
    Write(kMsgNotEnoughMemory);
    return kExitNoMemory;
  }
  IoBuffer = dos::pc::BlockBytes(IoSegment);
  OutputNotConsole = DecideOutputNotConsole();
  if (!ReserveMemory()) {
    Write(kMsgNotEnoughMemory);
    ErrorCode = kExitNoMemory;
    ShutDown();
    return ErrorCode;
  }
  PreviousCtrlC = dos::pc::SetInterruptHandler(0x23, BreakHandler);
  PreviousCtrlBreak = dos::pc::SetInterruptHandler(0x1B, BreakHandler);
  HandlersInstalled = true;
  dos::SetCriticalErrorHandler(CriticalErrorHandler);
  dos::pc::SetCriticalHandler(PcCriticalErrorHandler);

  char command = args.size() >= 1 && args[0].size() == 1 ? args[0][0] : 0;
  if (command >= 'a' && command <= 'z') command = static_cast<char>(command - 32);
  if (help || args.size() < 2 || args.size() > 3 || !command || !std::strchr("EXLVT", command)) {
    ShowUsage(help);
  } else {
    NotExtracting = command != 'E' && command != 'X';
    ProcessArchives(command, args[1].c_str(), args.size() == 3 ? args[2].c_str() : nullptr);
  }
  ShutDown();
  return RunExitCode();
}

}  // namespace vex
