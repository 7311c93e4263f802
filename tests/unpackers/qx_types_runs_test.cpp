// QX over real archives of every type the stand-ins read, made at test time
// by Debian's tools (RAR built byte by byte), with the stand-ins installed
// beside qx and nothing configured: each switch, byte-for-byte results, and
// damaged archives kept under /D and moved under /B.
#include <gtest/gtest.h>

#include <functional>

#include "tests/unpackers/arc_fixture.h"
#include "tests/unpackers/lzs_fixture.h"
#include "tests/unpackers/ms_fixture.h"
#include "tests/unpackers/rar_fixture.h"
#include "tests/unpackers/standin_tree.h"
#include "tests/unpackers/zoo_fixture.h"

namespace {

using Files = std::map<std::string, std::string>;

struct TypeCase {
  const char* label;
  const char* archive;  // in work/
  std::function<bool(const StandInTree&)> make;
  // What the archive holds, with its stored paths.
  std::function<Files()> members;
  bool flatUnderN;    // QX's /N line asks for no paths
  bool updateSwitch;  // QX's /U line has an update switch
  std::function<void(std::string&)> damage;
  bool mailByContent = true;     // identified by its bytes alone (not TAR: by extension)
  bool passwordGarbles = false;  // any password is applied to every member (ARC's garbling)
  bool lists = true;             // /V lists the members (else it tests them)
  bool tests = true;             // /T tests (else the program has no test and extracts)
  bool replaces = true;          // /R replaces existing files (else the line has no switch for it)
};

Files Sample() { return StandInTree::SampleFiles(); }
// A byte in the middle of the packed data, changed.
void Middle(std::string& a) { a[a.size() / 2] = static_cast<char>(a[a.size() / 2] ^ 0x5A); }

class TypeRuns : public StandInTree, public ::testing::WithParamInterface<TypeCase> {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
    ASSERT_TRUE(GetParam().make(*this)) << "making " << GetParam().archive;
  }
  using Files = std::map<std::string, std::string>;
  std::string Archive() const { return std::string("work/") + GetParam().archive; }
  Files Expected(bool flat) const {
    Files out;
    for (const auto& [name, bytes] : GetParam().members()) {
      std::size_t slash = name.rfind('/');
      out[flat && slash != std::string::npos ? name.substr(slash + 1) : name] = bytes;
    }
    return out;
  }
  std::string FirstMember() const { return Expected(false).begin()->first; }
};

const TypeCase kTypes[] = {
    // clang-format off
    {"Zip", "A.ZIP", [](const StandInTree& t) { return t.Tool({"zip", "-qr", "-X", "../work/A.ZIP", "a.txt", "sub"}); },
     Sample, false, true, Middle},
    {"Lzh", "A.LZH", [](const StandInTree& t) { return t.Tool({"lha", "a", "../work/A.LZH", "a.txt", "sub"}); },
     Sample, true, false, Middle},
    {"Arj", "A.ARJ", [](const StandInTree& t) { return t.Tool({"arj", "a", "-r", "-y", "../work/A.ARJ", "a.txt", "sub"}); },
     Sample, true, true, Middle},
    {"Lzo", "A.LZO", [](const StandInTree& t) { return t.Tool({"lzop", "-c", "a.txt"}, "src", "work/A.LZO"); },
     [] { return Files{{"a.txt", Sample()["a.txt"]}}; }, false, false, Middle},
    {"Arc", "A.ARC", [](const StandInTree& t) { return t.Tool({"arc", "a", "../work/A.ARC", "a.txt", "sub/b.dat"}); },
     [] { return Files{{"a.txt", Sample()["a.txt"]}, {"b.dat", Sample()["sub/b.dat"]}}; }, false, true, Middle, true, true},
    {"Pak", "A.PAK",
     [](const StandInTree& t) {
       t.Write("work/A.PAK", PakArchive({{"a.txt", Sample()["a.txt"]}, {"b.dat", Sample()["sub/b.dat"]}}));
       return true;
     },
     [] { return Files{{"a.txt", Sample()["a.txt"]}, {"b.dat", Sample()["sub/b.dat"]}, {"pak.inf", ""}}; }, false,
     true, Middle, true, true},
    // ARC+: an information record first, then members the host's readers decode.
    {"ArcPlus", "B.ARC",
     [](const StandInTree& t) {
       t.Write("work/B.ARC", BuildArc({{"INFO", 20, "made by hand", ""},
                                       {"a.txt", 3, Sample()["a.txt"], ""},
                                       {"b.dat", 2, Sample()["sub/b.dat"], ""}}));
       return true;
     },
     [] { return Files{{"a.txt", Sample()["a.txt"]}, {"b.dat", Sample()["sub/b.dat"]}}; }, false, false, Middle, true, true},
    {"Vex", "A.VEX", [](const StandInTree& t) { return t.Tool({VEXWRITE_BIN, "../work/A.VEX", "a.txt", "sub"}); },
     Sample, true, false, Middle},
    // The first member packed with -lh7-: QX takes it for LHark.
    {"LHark", "A.LZH",
     [](const StandInTree& t) { return t.Tool({"lha", "ao7", "../work/A.LZH", "sub/Long Name.txt", "sub/b.dat", "a.txt"}); },
     Sample, true, false, Middle},
    // -lz4- (stored) members: LZS, whose handler finds LHARK.EXE and runs
    // LHA.EXE from the same directory.
    {"Lzs", "A.LZS",
     [](const StandInTree& t) {
       t.Write("work/A.LZS", StoredLzs(StandInTree::SampleFiles()));
       return true;
     },
     Sample, true, false, Middle},
    {"Rar", "A.RAR",
     [](const StandInTree& t) {
       t.Write("work/A.RAR", StoredRar(StandInTree::SampleFiles()));
       return true;
     },
     Sample, true, true, Middle},
    {"Tgz", "A.TGZ", [](const StandInTree& t) { return t.Tool({"tar", "czf", "../work/A.TGZ", "a.txt", "sub"}); },
     Sample, false, false, Middle},
    {"Tar", "A.TAR", [](const StandInTree& t) { return t.Tool({"tar", "cf", "../work/A.TAR", "a.txt", "sub"}); },
     Sample, false, false,
     [](std::string& a) { a[148] = static_cast<char>(a[148] ^ 0x5A); },  // the first header's checksum
     false},
    {"Gz", "A.GZ", [](const StandInTree& t) { return t.Tool({"gzip", "-c", "a.txt"}, "src", "work/A.GZ"); },
     [] { return Files{{"a.txt", Sample()["a.txt"]}}; }, false, false, Middle},
    // No name is stored: the member is named after the archive.
    {"Compress", "a.z",
     [](const StandInTree& t) { return t.Tool({"compress", "-c", "sub/Long Name.txt"}, "src", "work/a.z"); },
     [] { return Files{{"a", Sample()["sub/Long Name.txt"]}}; }, false, false,
     // The format has no check: the first code made 511, which no table holds yet.
     [](std::string& a) {
       a[3] = static_cast<char>(0xFF);
       a[4] = static_cast<char>(a[4] | 1);
     }},
    // Types QX only reported before its rows of ours: one compressed file.
    {"Bzip2", "A.BZ2", [](const StandInTree& t) { return t.Tool({"bzip2", "-c", "sub/b.dat"}, "src", "work/A.BZ2"); },
     [] { return Files{{"a", Sample()["sub/b.dat"]}}; }, false, false, Middle, true, false,
     false},
    // MSZIP folders, each data block with its checksum.
    {"Cab", "A.CAB", [](const StandInTree& t) { return t.Tool({"gcab", "-c", "-z", "../work/A.CAB", "a.txt", "sub"}); },
     Sample, false, false, Middle, true, false, true, false},
    // SZDD keeps no CRC: damage shows as a file cut short of its length.
    // ZOO by the test writer: LZW members, the long name and directory in
    // the newer entries' variable part.
    {"Zoo", "A.ZOO",
     [](const StandInTree& t) {
       ZooMember longName{"LONGNAME.TXT", Sample()["sub/Long Name.txt"]}, dat{"B.DAT", Sample()["sub/b.dat"]};
       longName.longName = "Long Name.txt";
       longName.dir = dat.dir = "sub";
       t.Write("work/A.ZOO", ZooArchive({{"A.TXT", Sample()["a.txt"]}, longName, dat}));
       return true;
     },
     Sample, false, false, Middle},
    // EXPAND has no replace switch: an existing file is always kept.
    {"MsCompress", "B.TX_",
     [](const StandInTree& t) {
       t.Write("work/B.TX_", Szdd(Sample()["sub/Long Name.txt"].substr(0, 3000), 't'));
       return true;
     },
     [] { return Files{{"b.txt", Sample()["sub/Long Name.txt"].substr(0, 3000)}}; }, false, false,
     [](std::string& a) { a.resize(a.size() - 9); }, true, false, true, false, false},
    // clang-format on
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.label; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string DosShown(std::string name) {
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

TEST_P(TypeRuns, ReplaceExtractsEveryMemberWithItsPaths) {
  Write("out/" + FirstMember(), "stale");
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/R"});
  if (!GetParam().replaces) {
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read("out/" + FirstMember()), "stale");
    return;
  }
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"), Expected(false)) << r.out;
}

// A password given for an archive that needs none changes nothing (RAR's
// line carries it; others have no password switch or ignore it), except
// where a password garbles every member: there the check fails and nothing
// is written.
TEST_P(TypeRuns, PasswordForAnArchiveWithoutOne) {
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/R", "/GPass"});
  if (GetParam().passwordGarbles) {
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("wrong password"), std::string::npos) << r.out;
    for (const auto& [name, bytes] : FilesIn("out")) EXPECT_TRUE(bytes.empty()) << name;
  } else {
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(FilesIn("out"), Expected(false)) << r.out;
  }
}

TEST_P(TypeRuns, PlainExtractionKeepsAnExistingFileAndSaysSo) {
  Write("out/" + FirstMember(), "mine");
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("out/" + FirstMember()), "mine");
  EXPECT_NE(r.out.find("(exists)"), std::string::npos) << r.out;
}

TEST_P(TypeRuns, NoPathsWhereTheLineAsksForIt) {
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/N"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"), Expected(GetParam().flatUnderN)) << r.out;
}

TEST_P(TypeRuns, UpdateReplacesOlderFilesOnlyWhereTheLineHasTheSwitch) {
  std::string first = FirstMember();
  Write("out/" + first, "old");
  SetTime("out/" + first, 631152000);  // 1990: older than the members
  bool hasNewer = Expected(false).count("sub/b.dat") > 0;
  if (hasNewer) {
    Write("out/sub/b.dat", "mine");
    SetTime("out/sub/b.dat", 2051222400);  // 2035: newer than the members
  }
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/U"});
  if (GetParam().updateSwitch) {
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read("out/" + first), Expected(false)[first]);
  } else {
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read("out/" + first), "old");
  }
  if (hasNewer) {
    EXPECT_EQ(Read("out/sub/b.dat"), "mine");
    EXPECT_EQ(Read("out/sub/Long Name.txt"), Expected(false)["sub/Long Name.txt"]);
  }
}

TEST_P(TypeRuns, ListShowsEveryMemberAndTestChecksThem) {
  RunResult list = Qx({GetParam().archive, "/V"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  if (!GetParam().lists) {
    EXPECT_NE(list.out.find("  OK"), std::string::npos) << list.out;
  } else {
    for (const auto& [name, bytes] : Expected(false)) {
      EXPECT_NE(list.out.find(std::to_string(bytes.size())), std::string::npos) << list.out;
      EXPECT_NE(Upper(list.out).find(Upper(DosShown(name))), std::string::npos) << list.out;
    }
    EXPECT_NE(list.out.find(Expected(false).size() == 1 ? " 1 file" : " files"), std::string::npos) << list.out;
  }
  if (!GetParam().tests) return;
  RunResult test = Qx({GetParam().archive, "/T"});
  EXPECT_EQ(test.exitCode, 0) << test.out;
  EXPECT_NE(test.out.find("No errors detected"), std::string::npos) << test.out;
  EXPECT_TRUE(FilesIn("out").empty());
}

TEST_P(TypeRuns, PrintAsTheLineSays) {
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/P"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // The members' bytes reach the printer (the screen by default), also
  // where the line is the extraction line sent to PRN; no file is written.
  for (const auto& [name, bytes] : Expected(false)) EXPECT_NE(r.out.find(bytes), std::string::npos) << name;
  EXPECT_FALSE(Exists("work/" + FirstMember()));
  EXPECT_TRUE(FilesIn("out").empty());
}

TEST_P(TypeRuns, DeleteAfterSuccessAndMailMode) {
  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/D"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_FALSE(Exists(Archive()));
  EXPECT_EQ(FilesIn("out"), Expected(false));

  if (!GetParam().mailByContent) return;
  ASSERT_TRUE(GetParam().make(*this));
  Write("in/keep.txt", "inbound");
  std::rename(Host(Archive()).c_str(), Host("in/A.MO0").c_str());
  RunResult mail = Qx({"D:\\IN", "/M"});
  EXPECT_EQ(mail.exitCode, 0) << mail.out;
  EXPECT_FALSE(Exists("in/A.MO0"));
  EXPECT_FALSE(Exists("in/MTMP$$$"));
  EXPECT_GT(FilesIn("in").size(), 1u) << mail.out;  // keep.txt and what was unpacked
  if (Expected(false).count("a.txt")) {
    EXPECT_EQ(Read("in/a.txt"), Sample()["a.txt"]) << mail.out;
  }
}

TEST_P(TypeRuns, DamagedArchiveFailsIsKeptUnderDAndMovedUnderB) {
  std::string bytes = Read(Archive());
  GetParam().damage(bytes);
  Write(Archive(), bytes);

  RunResult r = Qx({GetParam().archive, "D:\\OUT\\", "/D"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("occured!"), std::string::npos) << r.out;
  EXPECT_TRUE(Exists(Archive()));
  // Whatever was written is whole: a member that failed its check left nothing.
  Files want = Expected(false);
  for (const auto& [name, got] : FilesIn("out")) EXPECT_EQ(got, want[name]) << name;

  RunResult t = Qx({GetParam().archive, "/T", "/BD:\\BAD"});
  EXPECT_NE(t.exitCode, 0) << t.out;
  EXPECT_FALSE(Exists(Archive()));
  EXPECT_TRUE(Exists(std::string("bad/") + GetParam().archive));
}

INSTANTIATE_TEST_SUITE_P(Types, TypeRuns, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return info.param.label; });

}  // namespace
