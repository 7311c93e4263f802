// The whole folder at once, as a user runs it after the set-up: the
// installed qx (cmake --install into the build's stage directory, done by
// the test fixture before this test) over one archive of every type the
// stand-ins read, each unpacked into a directory named after it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unpackers/arc_fixture.h"
#include "tests/unpackers/lzs_fixture.h"
#include "tests/unpackers/ms_fixture.h"
#include "tests/unpackers/rar_fixture.h"
#include "tests/unpackers/standin_tree.h"
#include "tests/unpackers/zip_old_encoders.h"
#include "tests/unpackers/zoo_fixture.h"

namespace {

namespace fs = std::filesystem;

class WholeFolder : public StandInTree {};

TEST_F(WholeFolder, EveryArchiveIntoItsOwnDirectory) {
  ASSERT_TRUE(fs::exists(INSTALLED_QX)) << "the install fixture did not run";
  WriteSample();
  fs::create_directories(Host("in"));
  ASSERT_TRUE(Tool({"zip", "-qr", "-X", "../in/ONE.ZIP", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"lha", "a", "../in/TWO.LZH", "a.txt", "sub"}));
  Write("in/THREE.RAR", StoredRar(SampleFiles()));
  ASSERT_TRUE(Tool({"tar", "czf", "../in/FOUR.TGZ", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"tar", "cf", "../in/FIVE.TAR", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"gzip", "-c", "a.txt"}, "src", "in/SIX.GZ"));
  ASSERT_TRUE(Tool({"compress", "-c", "sub/b.dat"}, "src", "in/SEVEN.Z"));
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "../in/EIGHT.ARJ", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"lzop", "-c", "a.txt"}, "src", "in/NINE.LZO"));
  ASSERT_TRUE(Tool({"arc", "a", "../in/TEN.ARC", "a.txt"}));
  Write("in/ELEVEN.PAK", PakArchive({{"a.txt", SampleFiles().at("a.txt")}}));
  ASSERT_TRUE(Tool({VEXWRITE_BIN, "../in/TWELVE.VEX", "a.txt", "sub"}));
  // Made by the old tools: ARX (-lh1-) and LArc's -lz5-.
  fs::copy_file(fs::path(LHA_FIXTURES) / "lharc113/lh1.lzh", Host("in/OLD.ARX"));
  fs::copy_file(fs::path(LHA_FIXTURES) / "larc333/lz5.lzs", Host("in/LARC.LZS"));
  // A ZIP of the old methods: shrunk, reduced and imploded members.
  std::vector<zipold::ZipMember> old;
  for (const auto& [name, bytes] : SampleFiles()) {
    zipold::ZipMember m;
    m.name = name;
    m.data = zipold::ToBytes(bytes);
    m.method = old.size() == 0 ? 1 : old.size() == 1 ? 5 : 6;
    m.flags = m.method == 6 ? 6 : 0;
    m.packed = m.method == 1   ? zipold::Shrink(m.data)
               : m.method == 5 ? zipold::Reduce(m.data, 4)
                               : zipold::Implode(m.data, 6);
    old.push_back(m);
  }
  zipold::Bytes oldZip = zipold::WriteZip(old);
  Write("in/PKOLD.ZIP", std::string(oldZip.begin(), oldZip.end()));
  // Types QX once only reported, and ZOO.
  ASSERT_TRUE(Tool({"gcab", "-c", "-z", "../in/CABINET.CAB", "a.txt", "sub"}));
  Write("in/SETUP.EX_", Szdd(SampleFiles().at("sub/b.dat"), 'e'));
  ASSERT_TRUE(Tool({"bzip2", "-c", "a.txt"}, "src", "in/NOTE.BZ2"));
  ZooMember zooLong{"LONGNAME.TXT", SampleFiles().at("sub/Long Name.txt")},
      zooDat{"B.DAT", SampleFiles().at("sub/b.dat")};
  zooLong.longName = "Long Name.txt";
  zooLong.dir = zooDat.dir = "sub";
  Write("in/ANCIENT.ZOO", ZooArchive({{"A.TXT", SampleFiles().at("a.txt")}, zooLong, zooDat}));

  RunResult r = RunInstalledQx({"D:\\IN\\*.*", "D:\\OUT\\", "/A", "/R"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out.find("occured"), std::string::npos) << r.out;
  for (const char* dir : {"one", "two", "three", "four", "five", "eight", "twelve", "pkold"})
    EXPECT_EQ(FilesIn(std::string("out/") + dir), SampleFiles()) << dir;
  EXPECT_EQ(FilesIn("out/six"), (std::map<std::string, std::string>{{"a.txt", SampleFiles().at("a.txt")}}));
  EXPECT_EQ(FilesIn("out/seven"), (std::map<std::string, std::string>{{"seven", SampleFiles().at("sub/b.dat")}}));
  EXPECT_EQ(FilesIn("out/nine"), (std::map<std::string, std::string>{{"a.txt", SampleFiles().at("a.txt")}}));
  EXPECT_EQ(FilesIn("out/ten"), (std::map<std::string, std::string>{{"a.txt", SampleFiles().at("a.txt")}}));
  EXPECT_EQ(FilesIn("out/eleven"),
            (std::map<std::string, std::string>{{"a.txt", SampleFiles().at("a.txt")}, {"pak.inf", ""}}));
  for (const char* dir : {"old", "larc"}) {
    auto files = FilesIn(std::string("out/") + dir);
    ASSERT_EQ(files.size(), 1u) << dir;
    EXPECT_EQ(files.begin()->second.size(), 18092u) << dir;
    EXPECT_EQ(LhaCrc16(files.begin()->second), 0xa33a) << dir;
  }
  EXPECT_EQ(FilesIn("out/cabinet"), SampleFiles());
  EXPECT_EQ(FilesIn("out/setup"), (std::map<std::string, std::string>{{"setup.exe", SampleFiles().at("sub/b.dat")}}));
  EXPECT_EQ(FilesIn("out/note"), (std::map<std::string, std::string>{{"note", SampleFiles().at("a.txt")}}));
  EXPECT_EQ(FilesIn("out/ancient"), SampleFiles()) << r.out;
  EXPECT_EQ(FilesIn("in").size(), 19u);
}

}  // namespace
