#include "vex/listing.h"

#include <cstring>

#include "vex/console.h"
#include "vex/entry_name.h"
#include "vex/messages.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

std::uint16_t LinesShown = 0;

void PagePause(int lines) {
  if (OutputNotConsole) return;
  LinesShown = static_cast<std::uint16_t>(LinesShown + lines);
  if (LinesShown < 24) return;
  Write(kMsgPressAnyKey);
  FlushOutput();
  if (ReadKeyNoEcho() == 27) ErrorCode = kExitCancel;
  LinesShown = 0;
}

std::uint16_t Ratio(std::uint32_t packed, std::uint32_t size) {
  if (size == 0) return 100;
  // Wide arithmetic: packed x 100 would overflow 32 bits above 42 MB.
  std::uint64_t ratio = (std::uint64_t{packed} * 100 + size / 2) / size;
  return static_cast<std::uint16_t>(ratio);
}

void ListArchive(bool verbose) {
  StripPaths = !verbose;
  std::uint32_t totalPacked = 0;
  std::uint32_t totalSize = 0;
  std::uint16_t files = 0;
  PagePause(5);
  Write(kMsgListHeading);
  while (PollEscape() == 0 && ReadNextHeader(true)) {
    if (HeaderType() != kFileHeader) continue;
    std::uint16_t time = HeaderWord(kOffTime);
    std::uint16_t date = HeaderWord(kOffDate);
    char name[kPathSize];
    EntryName(name, kPathSize);
    const char* shown = name;
    char shortened[40];
    std::size_t length = std::strlen(name);
    if (length > 32) {
      CopyText(shortened, "..\\", sizeof shortened);
      AppendText(shortened, name + length - 32, sizeof shortened);
      shown = shortened;
    }
    totalSize += HeaderLong(kOffSize);
    ++files;
    std::uint32_t packed = HeaderLong(kOffPackedSize);
    bool volumeFailed = false;
    while (HeaderFlags() & kFlagToNext) {
      Archive.DataLeft = 0;
      if (!OpenNextVolume()) {
        volumeFailed = true;
        break;
      }
      packed += HeaderLong(kOffPackedSize);
    }
    totalPacked += packed;
    if (volumeFailed) break;
    PagePause(1);
    if (ErrorCode != 0) continue;
    std::uint16_t flags = HeaderFlags();
    std::uint32_t size = HeaderLong(kOffSize);
    Print(kMsgListRow, date & 31, (date >> 5) & 15, ((date >> 9) + 80) % 100, time >> 11, (time >> 5) & 63,
          (flags & kFlagFromPrevious) ? '<' : ' ', (flags & kFlagToNext) ? '>' : ' ',
          static_cast<unsigned long>(packed), static_cast<unsigned long>(size), Ratio(packed, size),
          (flags & kFlagEncrypted) ? '*' : ' ', shown);
  }
  PagePause(2);
  if (ErrorCode != 0) return;
  Print(kMsgListTotals, static_cast<unsigned long>(totalPacked), static_cast<unsigned long>(totalSize),
        Ratio(totalPacked, totalSize), files, files == 1 ? "" : "s");
  FlushOutput();
}

}  // namespace vex
