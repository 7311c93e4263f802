// Entry names, 8.3 components and the ratio.
#include <gtest/gtest.h>

#include <cstring>

#include "vex/entry_name.h"
#include "vex/listing.h"
#include "vex/reader.h"
#include "vex/state.h"
#include "vex_fixture.h"

namespace vextest {
namespace {

std::string EntryNameOf(const std::string& stored, bool strip) {
  FileHeaderSpec f;
  f.name = stored;
  Bytes header = FileHeader(f);
  std::memset(vex::HeaderBuffer, 0, sizeof vex::HeaderBuffer);
  std::memcpy(vex::HeaderBuffer, header.data(), header.size());
  vex::StripPaths = strip;
  char out[vex::kPathSize];
  vex::EntryName(out, sizeof out);
  return out;
}

TEST(EntryName, NeverLeavesTheDestination) {
  struct Case {
    const char* stored;
    bool strip;
    const char* name;
  } cases[] = {
      {"DOCS\\README.TXT", false, "DOCS\\README.TXT"},
      {"DOCS/MANUAL/CHAPTER1.TXT", false, "DOCS\\MANUAL\\CHAPTER1.TXT"},
      {"DOCS\\MANUAL\\CHAPTER1.TXT", true, "CHAPTER1.TXT"},
      {"..\\..\\AUTOEXEC.BAT", false, "AUTOEXEC.BAT"},
      {"C:\\DOS\\COMMAND.COM", false, "DOS\\COMMAND.COM"},
      {"\\\\SERVER\\.\\X\\..\\Y", false, "SERVER\\X\\Y"},
      {"../../etc/passwd", true, "passwd"},
      {"..", false, ""},
      {"C:C:\\WINDOWS\\X", false, "WINDOWS\\X"},
      {"::::", false, ""},
      {"A\\C:\\B", false, "A\\C:\\B"},  // not at the start: no drive, stays below
      // Trailing blanks and dots are no part of a name; what is left of
      // ". .", "... " or "..\\" is nothing.
      {"TRAIL ", false, "TRAIL"},
      {"DIR. \\INNER.TXT ", false, "DIR\\INNER.TXT"},
      {"MY DIR\\FILE.", false, "MY DIR\\FILE"},
      {". .\\... \\..\\", false, ""},
      {"DOCS\\ ", true, "DOCS"},
      {"..A", false, "..A"},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryNameOf(c.stored, c.strip), c.name) << c.stored;
}

TEST(ShortNames, ComponentsBecome83) {
  struct Case {
    const char* component;
    int n;
    const char* result;
    bool shortened;
  } cases[] = {
      {"LONGFILENAME.TEXT", 1, "LONGFI~1.TEXT", true},
      {"LONGFILENAME.TEXT", 2, "LONGFI~2.TEXT", true},
      {"LONGFILENAME.TEXT", 10, "LONGF~10.TEXT", true},
      {"X.Y.Z", 1, "XY.Z", false},
      {"MY DIR", 1, "MYDIR", false},
      {"README.TXT", 1, "README.TXT", false},
  };
  for (const Case& c : cases) {
    char out[vex::kPathSize];
    EXPECT_EQ(vex::ShortComponent(c.component, c.n, out, sizeof out), c.shortened) << c.component;
    EXPECT_STREQ(out, c.result) << c.component;
  }
}

TEST(Ratio, RoundsThePackedShare) {
  EXPECT_EQ(vex::Ratio(512, 1000), 51);
  EXPECT_EQ(vex::Ratio(0, 0), 100);
  EXPECT_EQ(vex::Ratio(5, 1000), 1);
  EXPECT_EQ(vex::Ratio(100000000u, 200000000u), 50);  // no 32-bit overflow
}

}  // namespace
}  // namespace vextest
