// The LHA family through the stand-ins: archives the old tools made
// (fixtures/lha, each with the list of its headers as the oracle: a member
// is right when its length and CRC-16 are), run through the stand-in and
// through QX, and hand-built ones for damage and extended headers. LHark's
// -lk7- (which Debian's liblhasa does not decode) goes through our decoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/unpackers/lzs_fixture.h"
#include "tests/unpackers/standin_tree.h"

namespace {

namespace fs = std::filesystem;

struct HeaderEntry {
  std::string path, filename, method, symlink;
  std::uint64_t length = 0;
  std::uint16_t crc = 0;
  bool IsDir() const { return method == "-lhd-" && symlink.empty(); }
  bool IsLink() const { return !symlink.empty(); }
  // The methods Debian's liblhasa (0.3.1) has no decoder for (LHark's
  // -lk7- has ours).
  bool Undecodable() const { return method == "-lh2-" || method == "-lh3-"; }
};

std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "key: value" lines, one block per member, blocks ended by "--".
std::vector<HeaderEntry> HeaderList(const fs::path& list) {
  std::vector<HeaderEntry> entries(1);
  std::ifstream in(list);
  for (std::string line; std::getline(in, line);) {
    if (line == "--") {
      entries.emplace_back();
      continue;
    }
    std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon), value = line.substr(colon + 2);
    HeaderEntry& e = entries.back();
    if (key == "path") e.path = value;
    else if (key == "filename") e.filename = value;
    else if (key == "symlink_target") e.symlink = value;
    else if (key == "compress_method") e.method = value;
    else if (key == "length") e.length = std::stoull(value);
    else if (key == "crc") e.crc = static_cast<std::uint16_t>(std::stoul(value, nullptr, 16));
  }
  if (entries.back().method.empty()) entries.pop_back();
  return entries;
}

struct Fixture {
  std::string name;  // relative to fixtures/lha
  bool qxReadsIt;    // QX hands it to an LHA stand-in (self-extractors and PMarc: not by their rows)
};

const Fixture kFixtures[] = {
    // clang-format off
    {"lharc113/lh1.lzh", true},          {"lharc113/sfx.com", false},
    {"larc333/lz4.lzs", true},           {"larc333/lz5.lzs", true},
    {"generated/lzs/lzs.lzs", true},     {"pmarc2/pm2.pma", false},
    {"lha_amiga_122/lh4.lzh", true},     {"lha_amiga_122/level2.lzh", true},
    {"morphos_lha_2717/h1_lh5.lzh", true}, {"lharc_atari_313a/h2_lh5.lzh", true},
    {"lha_os2_208/h3_subdir.lzh", true}, {"lha_unix114i/h1_symlink.lzh", true},
    {"lhmelt_16536/sfx_winsfx_213.exe", false}, {"lhark04d/lh7.lzh", true},
    // clang-format on
};

class LhaFamily : public StandInTree {
 protected:
  // The fixture copied into work/ under a short DOS name; its header list.
  std::string Place(const Fixture& f, const std::string& dosName) {
    Write("work/" + dosName, FileBytes(fs::path(LHA_FIXTURES) / f.name));
    return dosName;
  }
  static std::vector<HeaderEntry> Oracle(const Fixture& f) {
    return HeaderList(fs::path(LHA_FIXTURES) / (f.name + "-hdr.txt"));
  }
  // Every member as its header list says, below out: files of the right
  // length and CRC-16, directories made, links and undecodable members
  // absent. Returns the exit code the run should have given.
  int CheckExtracted(const Fixture& f, const std::string& out, const RunResult& r) {
    int expected = 0;
    for (const HeaderEntry& e : Oracle(f)) {
      std::string rel = out + "/" + e.path + e.filename;
      while (rel.back() == '.') rel.pop_back();  // a DOS name ends in no dot ("GPL-2.")
      SCOPED_TRACE(f.name + ": " + e.path + e.filename);
      if (e.IsDir()) {
        EXPECT_TRUE(Exists(rel)) << r.out;
      } else if (e.IsLink() || e.Undecodable()) {
        EXPECT_FALSE(Exists(rel)) << r.out;
        expected = 1;
        if (e.Undecodable()) {
          EXPECT_NE(r.out.find("unsupported method (" + e.method), std::string::npos) << r.out;
        }
      } else {
        std::string bytes = Read(rel);
        EXPECT_EQ(bytes.size(), e.length) << r.out;
        EXPECT_EQ(LhaCrc16(bytes), e.crc) << r.out;
      }
    }
    return expected;
  }
};

TEST_F(LhaFamily, EveryFixtureThroughTheStandInAsItsHeadersSay) {
  int n = 0;
  for (const Fixture& f : kFixtures) {
    std::string archive = Place(f, "F" + std::to_string(++n) + fs::path(f.name).extension().string());
    std::string out = "OUT" + std::to_string(n);
    RunResult r = StandIn("lhark", {"x", "-a", archive, out + "\\"});
    int expected = CheckExtracted(f, "work/" + out, r);
    EXPECT_EQ(r.exitCode, expected) << f.name << "\n" << r.out;

    // The listing names each member's method and length as stored, links
    // as such; directories are not listed.
    RunResult list = StandIn("lha", {"v", archive});
    EXPECT_EQ(list.exitCode, 0) << list.out;
    for (const HeaderEntry& e : Oracle(f)) {
      if (e.IsDir()) continue;
      std::string row = std::to_string(e.length) + "  " + (e.IsLink() ? "Link" : e.method);
      EXPECT_NE(list.out.find(row), std::string::npos) << f.name << " " << row << "\n" << list.out;
    }
  }
}

TEST_F(LhaFamily, QxUnpacksEveryFixtureItTakesForTheLhaFamily) {
  int n = 0;
  for (const Fixture& f : kFixtures) {
    ++n;
    if (!f.qxReadsIt) continue;
    std::string archive = Place(f, "Q" + std::to_string(n) + fs::path(f.name).extension().string());
    std::string out = "QOUT" + std::to_string(n);
    RunResult r = Qx({archive, out + "\\", "/R"});
    int expected = CheckExtracted(f, "work/" + out, r);
    EXPECT_EQ(r.exitCode == 0, expected == 0) << f.name << "\n" << r.out;
  }
  // ARX: an LHA archive, -lh1- first, named .ARX; QX runs ARX.EXE.
  std::string arx = Place(kFixtures[0], "OLD.ARX");
  EXPECT_NE(Qx({arx, "/I"}).out.find("ARX (47)"), std::string::npos);
  RunResult r = Qx({arx, "AOUT\\", "/R"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(CheckExtracted(kFixtures[0], "work/AOUT", r), 0);
}

TEST_F(LhaFamily, DamageEndsNonZeroAndWritesNothingBroken) {
  // LHarc's -lh1- through the library, LHark's -lk7- through our decoder.
  for (const char* fixture : {"lharc113/lh1.lzh", "lhark04d/lh7.lzh"}) {
    SCOPED_TRACE(fixture);
    const std::string good = FileBytes(fs::path(LHA_FIXTURES) / fixture);
    ASSERT_EQ(good.back(), '\0');  // the end mark
    std::string changed = good, early = good, huge = good;
    changed[changed.size() / 2] ^= 0x21;
    early[early.size() / 3] ^= 0x40;
    huge[14] = 0x40;  // the size: 1 GiB and more (header checksum mended below)
    huge[1] = static_cast<char>(huge[1] + 0x40 - good[14]);
    struct Case {
      const char* label;
      std::string bytes;
      int exitCode;
      bool memberWritten;
    } cases[] = {
        {"data cut short", good.substr(0, good.size() / 2), 2, false},
        {"a byte of the data changed", changed, 1, false},
        {"another byte of the data changed", early, 1, false},
        {"bytes where the next header should be", good.substr(0, good.size() - 1) + "no header here", 2, true},
        {"^Z padding after the end mark", good + std::string(100, '\x1A'), 0, true},
        {"a size its packed data cannot hold", huge, 1, false},
        {"no LHA header at all", std::string(5000, 'x'), 2, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      static int n = 0;
      std::string archive = "D" + std::to_string(++n) + ".LZH";
      Write("work/" + archive, c.bytes);
      std::string out = "DOUT" + std::to_string(n);
      RunResult r = StandIn("lha", {"e", archive, out + "\\"});
      EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
      EXPECT_EQ(Exists("work/" + out + "/GPL-2"), c.memberWritten) << r.out;
      if (c.memberWritten) {
        EXPECT_EQ(LhaCrc16(Read("work/" + out + "/GPL-2")), 0xa33a);
      }
      RunResult test = StandIn("lha", {"t", archive});
      EXPECT_EQ(test.exitCode, c.exitCode) << test.out;
    }
  }
}

TEST_F(LhaFamily, ExtendedHeadersWithNoMeaningHereAreSkippedAndListed) {
  Write("work/EA.LZH", StoredLevel2("Notes.TXT", "kept as it was\r\n",
                                    {{0x02, std::string("os2\xFF"
                                                        "docs\xFF")},
                                     {0x7E, "EA list"},
                                     {0x3F, "a comment"}}));
  RunResult list = StandIn("lha", {"v", "EA.LZH"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  EXPECT_NE(list.out.find("os2\\docs\\Notes.TXT  (skipped: OS/2 extended attributes, comment)"), std::string::npos)
      << list.out;
  RunResult x = StandIn("lha", {"x", "EA.LZH", "EOUT\\"});
  EXPECT_EQ(x.exitCode, 0) << x.out;
  EXPECT_EQ(Read("work/EOUT/os2/docs/Notes.TXT"), "kept as it was\r\n");
}

}  // namespace
