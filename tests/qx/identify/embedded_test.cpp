// Archives inside files the rows leave unknown: real self-extractors, stubs
// in front of archives made at test time, and lookalikes that fail their
// checks. What the rows decide is never changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "qx/identify/embedded.h"
#include "qx/identify/identify.h"
#include "qx/job.h"
#include "tests/qx/identify/test_files.h"
#include "tests/unpackers/rar_fixture.h"

using identify_test::DriveD;
using identify_test::WholeView;

namespace {

std::string Fixture(const std::string& rel) {
  std::ifstream in(std::string(QUEXOR_SOURCE_DIR) + "/tests/unpackers/fixtures/" + rel, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A stub of n bytes that no row or probe knows (no MZ header).
std::string Stub(std::size_t n) { return std::string(n, 'J'); }

// A Windows program whose one section ends at sectionEnd, as a header of
// its first 1 KB filled up to there.
std::string PeStub(std::uint32_t sectionEnd) {
  std::string s(sectionEnd, '\0');
  s[0] = 'M', s[1] = 'Z';
  s[2] = 0x40, s[4] = 1;              // a DOS image of 64 bytes
  s[0x3C] = static_cast<char>(0x80);  // PE header at 80h
  s.replace(0x80, 4, std::string("PE\0\0", 4));
  s[0x80 + 6] = 1;  // one section, no optional header
  std::uint32_t raw = 0x400, size = sectionEnd - raw;
  for (int k = 0; k < 4; ++k) {
    s[0x80 + 24 + 16 + k] = static_cast<char>(size >> (8 * k));
    s[0x80 + 24 + 20 + k] = static_cast<char>(raw >> (8 * k));
  }
  return s;
}

Identification Of(const std::string& content, const char* name = "D:\\X.EXE") {
  return IdentifyFromView(WholeView(content), ShortString(name));
}

void Put(std::string& s, std::uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) s += static_cast<char>(k < 4 ? v >> (8 * k) : 0);
}

// A ZIP with one stored member "a" holding "x"; its offsets count from its
// own first byte.
std::string OneMemberZip() {
  std::string local = "PK\x03\x04", central = "PK\x01\x02", end = "PK\x05\x06";
  Put(local, 10, 2), Put(local, 0, 8), Put(local, 0x8CDC1683u, 4), Put(local, 1, 4), Put(local, 1, 4);
  Put(local, 1, 2), Put(local, 0, 2), local += "ax";
  Put(central, 20, 2), Put(central, 10, 2), Put(central, 0, 8), Put(central, 0x8CDC1683u, 4);
  Put(central, 1, 4), Put(central, 1, 4), Put(central, 1, 2), Put(central, 0, 16), central += "a";
  Put(end, 0, 4), Put(end, 1, 2), Put(end, 1, 2), Put(end, static_cast<std::uint32_t>(central.size()), 4);
  Put(end, static_cast<std::uint32_t>(local.size()), 4), Put(end, 0, 2);
  return local + central + end;
}

std::string Rar5Volume() { return Rar5Start(0x01 | 0x10); }

}  // namespace

TEST(EmbeddedArchives, SelfExtractorsAndLeadingDataGetTheirType) {
  struct Case {
    const char* label;
    std::string content;
    std::uint8_t code;
    std::int64_t start;
  } cases[] = {
      {"LHarc .COM self-extractor", Fixture("lha/lharc113/sfx.com"), 4, 1263},
      {"Windows LHA self-extractor", Fixture("lha/lhmelt_16536/sfx_winsfx_213.exe"), 4, 14970},
      {"RAR 4 after a stub", Stub(40000) + StoredRar({{"a.txt", "hello"}}), 15, 40000},
      {"RAR 5 after a stub", Stub(333) + StoredRar5({{"a.txt", "hello"}}), 15, 333},
      {"RAR 4 at the last place looked at", Stub(65535) + StoredRar({{"a", "b"}}), 15, 65535},
      {"RAR after a Windows program's last section", PeStub(70000) + StoredRar({{"a", "b"}}), 15, 70000},
      {"ZIP whose offsets ignore the stub", Stub(100000) + OneMemberZip(), 2, 100000},
  };
  for (const Case& c : cases) {
    EmbeddedArchive found = FindEmbeddedArchive(WholeView(c.content));
    EXPECT_EQ(found.start, c.start) << c.label;
    Identification r = Of(c.content);
    EXPECT_EQ(r.code, c.code) << c.label;
    EXPECT_EQ(r.row, "embedded") << c.label;
  }
}

TEST(EmbeddedArchives, LookalikesThatFailTheirChecksStayUnknown) {
  std::string rar4 = StoredRar({{"a.txt", "hello"}});
  std::string rar5 = StoredRar5({{"a.txt", "hello"}});
  std::string lha = Fixture("lha/lharc113/sfx.com");
  std::string badRar4 = Stub(500) + rar4, badRar5 = Stub(500) + rar5;
  badRar4[500 + 7] ^= 1;  // the main header's CRC
  badRar5[500 + 8] ^= 1;
  std::string badLha = lha;
  badLha[1263 + 1] ^= 1;  // the header checksum
  std::string words = Stub(300) + "-lh5- Rar!\x1A\x07 PK\x05\x06 and \x60\xEA text";
  for (const std::string* c : {&badRar4, &badRar5, &badLha, &words}) EXPECT_EQ(Of(*c).code, 0);
  // Beyond the first 64 KB of a file that is no executable: not looked at.
  EXPECT_EQ(Of(Stub(70000) + rar4).code, 0);
}

TEST(EmbeddedArchives, WhatTheRowsDecideStays) {
  std::string rar = StoredRar({{"a.txt", "hello"}});
  EXPECT_EQ(Of("GIF89a" + Stub(100) + rar).code, 31);  // a picture with an archive behind it
  EXPECT_EQ(Of("HA" + Stub(100) + rar).code, 12);
  // An ARC walk that finds its records keeps its answer.
  std::string arc(29, '\0');
  arc[0] = 0x1A, arc[1] = 2;
  EXPECT_EQ(Of(arc + arc + Stub(100) + rar).code, 1);
}

TEST(EmbeddedArchives, FlagsComeFromTheArchiveFound) {
  DriveD d;
  d.Write("V5.EXE", Stub(1000) + Rar5Volume());
  std::string rar4 = StoredRar({{"a", "b"}});
  rar4[10] = 0x01;  // main header flags: a volume; its CRC made anew below
  {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 9; i < 20; ++i) {
      crc ^= static_cast<unsigned char>(rar4[i]);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc = ~crc;
    rar4[7] = static_cast<char>(crc & 0xFF), rar4[8] = static_cast<char>((crc >> 8) & 0xFF);
  }
  d.Write("V4.EXE", Stub(1000) + rar4);
  job.IsMultiVolume = job.IsAvLocked = false;
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\V5.EXE")), 15);
  EXPECT_TRUE(job.IsMultiVolume);
  EXPECT_TRUE(job.IsAvLocked);
  job.IsMultiVolume = job.IsAvLocked = false;
  EXPECT_EQ(IdentifyArchive(ShortString("D:\\V4.EXE")), 15);
  EXPECT_TRUE(job.IsMultiVolume);
  EXPECT_FALSE(job.IsAvLocked);
}

// Archives that Debian's tools make, behind data of ours: ZIP adjusted and
// not, ARJ (its own self-extractor, a split one), LHA of header level 2.
TEST(EmbeddedArchives, ToolArchivesBehindAStub) {
  DriveD d;
  d.Write("text.txt", std::string(3000, 'q') + "end\n");
  d.Write("stub.bin", Stub(5000));
  std::string noise(80000, '\0');
  std::uint32_t x = 7;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  d.Write("noise.bin", noise);
  struct Case {
    const char* tool;
    const char* command;
    const char* file;
    std::uint8_t code;
    bool multiVolume;
  } cases[] = {
      {"zip", "zip -q a.zip text.txt && cat stub.bin a.zip > z1.bin", "z1.bin", 2, false},
      {"zip", "cat stub.bin a.zip > z2.bin && zip -qA z2.bin", "z2.bin", 2, false},
      {"arj", "arj a -y -je sfx.exe text.txt", "sfx.exe", 8, false},
      {"arj", "arj a -y -v50K s.arj noise.bin && cat stub.bin s.arj > arjv.bin", "arjv.bin", 8, true},
      {"lha", "lha ao2q l2.lzh text.txt && cat stub.bin l2.lzh > l2.bin", "l2.bin", 4, false},
  };
  int ran = 0;
  for (const Case& c : cases) {
    if (std::system((std::string("command -v ") + c.tool + " >/dev/null 2>&1").c_str()) != 0) continue;
    ASSERT_EQ(std::system(("cd '" + d.Host() + "' && ( " + c.command + " ) >/dev/null 2>&1").c_str()), 0) << c.command;
    job.IsMultiVolume = job.IsAvLocked = false;
    EXPECT_EQ(IdentifyArchive(ShortString(std::string("D:\\") + c.file)), c.code) << c.command;
    EXPECT_EQ(job.IsMultiVolume, c.multiVolume) << c.command;
    ++ran;
  }
  if (ran == 0) GTEST_SKIP() << "no archive tool installed";
}
