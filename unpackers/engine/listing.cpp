#include "unpackers/engine/listing.h"

#include <cstdio>

#include "dos/text/printable.h"
#include "unpackers/engine/console.h"

namespace unpack {

namespace {

// "\\" between directories, a control character (CR and LF too) as "?".
std::string DosNameText(const std::string& stored) {
  std::string s = dos::PrintableName(stored);
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string Format(const char* fmt, unsigned long long a, const char* b, unsigned long long c, unsigned d,
                   const std::string& when, const std::string& name) {
  char line[128];
  std::snprintf(line, sizeof line, fmt, a, b, c, d, when.c_str());
  return line + name + "\r\n";
}

}  // namespace

unsigned SavedPercent(std::uint64_t size, std::uint64_t packed) {
  if (size == 0 || packed >= size) return 0;
  return static_cast<unsigned>((size - packed) * 100 / size);
}

std::string DateTimeText(std::uint16_t date, std::uint16_t time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u-%02u  %02u:%02u", (date >> 5) & 15, date & 31, ((date >> 9) + 80) % 100,
                time >> 11, (time >> 5) & 63);
  return text;
}

void Listing::Begin(const std::string& archive) {
  Say("Archive: " + archive + "\r\n\r\n");
  Say("      Length  Method        Packed  Ratio    Date     Time   Name\r\n");
  Say("  ----------  --------  ----------  -----  --------  -----  ----\r\n");
}

void Listing::Row(const Member& m) {
  Say(Format("  %10llu  %-8s  %10llu  %4u%%  %s  ", m.size, m.method.c_str(), m.packed, SavedPercent(m.size, m.packed),
             DateTimeText(m.date, m.time), DosNameText(m.name) + (m.note.empty() ? "" : "  (" + m.note + ")")));
  size_ += m.size;
  packed_ += m.packed;
  ++files_;
}

void Listing::End() {
  Say("  ----------            ----------  -----                   ----\r\n");
  char line[128];
  std::snprintf(line, sizeof line, "  %10llu            %10llu  %4u%%                   %u file%s\r\n",
                static_cast<unsigned long long>(size_), static_cast<unsigned long long>(packed_),
                SavedPercent(size_, packed_), files_, files_ == 1 ? "" : "s");
  Say(line);
}

}  // namespace unpack
