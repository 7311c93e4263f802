// The vexwrite tool: options reach the archive.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "program_runner.h"
#include "reference_decoder.h"
#include "test_data.h"
#include "tools/vexwriter/vexwriter.h"

namespace {

namespace fs = std::filesystem;
using testdata::Bytes;

class VexwriteCli : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vexwrite-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ + "/SUB");
    Put("A.TXT", text_);
    Put("SUB/B.BIN", random_);
    Put("NOTE.TXT", Bytes(note_.begin(), note_.end()));
    Put("PW.TXT", Bytes{'h', 'u', 'n', 't', 'e', 'r', '2', '\n'});
    Put("PRE.BIN", prefix_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(const std::string& name, const Bytes& data) {
    std::ofstream out(dir_ + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  Bytes Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  testrun::Result Vexwrite(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
    return testrun::Run(VEXWRITE_PATH, dir_, args, "", environment);
  }

  std::string dir_;
  Bytes text_ = testdata::Text(30000, 40);
  Bytes random_ = testdata::RandomBytes(7000, 41);
  Bytes prefix_ = testdata::RandomBytes(3000, 42);
  std::string note_ = "archive note\r\n";
};

TEST_F(VexwriteCli, OptionsReachTheArchive) {
  auto r = Vexwrite({"-s", "-c", "NOTE.TXT", "-a", "Lab", "-t", "19990102030405", "-A", "21", "-P", "PW.TXT", "-x",
                     "PRE.BIN", "OUT.EXE", "A.TXT", "SUB"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto archive = reference::Read({Get("OUT.EXE")}, "hunter2");
  EXPECT_EQ(archive.mainHeaderOffset, prefix_.size());
  EXPECT_EQ(archive.mainFlags & 0x9002, 0x9002);  // solid, authenticity, comment
  EXPECT_EQ(archive.authenticity, "Lab");
  EXPECT_EQ(archive.comment.value_or(""), note_);
  EXPECT_EQ(archive.created >> 16, vexwriter::DosDate(1999, 1, 2));
  ASSERT_EQ(archive.files.size(), 3u);
  EXPECT_EQ(archive.files[0].name, "A.TXT");
  EXPECT_EQ(archive.files[1].name, "SUB");
  EXPECT_EQ(archive.files[2].name, "SUB\\B.BIN");
  EXPECT_TRUE(archive.files[0].data == text_);
  EXPECT_TRUE(archive.files[2].data == random_);
  EXPECT_EQ(archive.files[0].attributes, 0x21u);
  EXPECT_EQ(archive.files[1].attributes, 0x10u);
  EXPECT_TRUE(archive.files[0].firstFlags & 0x4000);
  EXPECT_FALSE(archive.files[1].firstFlags & 0x4000);  // directories carry no data
  for (const auto& f : archive.files) {
    EXPECT_EQ(f.date, vexwriter::DosDate(1999, 1, 2));
    EXPECT_EQ(f.time, vexwriter::DosTime(3, 4, 4));
    EXPECT_EQ(f.crc, f.storedCrc) << f.name;
  }
}

TEST_F(VexwriteCli, StoredVolumesAndPasswordFromTheEnvironment) {
  auto r = Vexwrite({"-0", "-v", "5000", "SPLIT.VEX", "A.TXT"}, {"VEXWRITE_PASSWORD=envpass"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<Bytes> volumes;
  for (int i = 0; fs::exists(dir_ + "/" + vexwriter::VolumeName("SPLIT.VEX", i)); ++i)
    volumes.push_back(Get(vexwriter::VolumeName("SPLIT.VEX", i)));
  ASSERT_GE(volumes.size(), 7u);
  auto archive = reference::Read(volumes, "envpass");
  ASSERT_EQ(archive.files.size(), 1u);
  EXPECT_EQ(archive.files[0].method, 0);
  EXPECT_TRUE(archive.files[0].lastFlags & 0x4000);
  EXPECT_TRUE(archive.files[0].data == text_);
}

TEST_F(VexwriteCli, FileOptionsApplyToTheFilesAfterThem) {
  auto r = Vexwrite({"PART.VEX", "A.TXT", "-0", "-f", "NOTE.TXT", "SUB/B.BIN", "-s"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto archive = reference::Read({Get("PART.VEX")});
  EXPECT_TRUE(archive.mainFlags & 0x8000);  // archive options count wherever they stand
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_EQ(archive.files[0].method, 1);
  EXPECT_FALSE(archive.files[0].comment.has_value());
  EXPECT_EQ(archive.files[1].name, "SUB\\B.BIN");
  EXPECT_EQ(archive.files[1].method, 0);
  EXPECT_EQ(archive.files[1].comment.value_or(""), note_);
  EXPECT_TRUE(archive.files[1].data == random_);
}

TEST_F(VexwriteCli, LinkedDirectoriesAreNotFollowed) {
  fs::create_directory_symlink("..", dir_ + "/SUB/UP");  // would recurse for ever
  auto r = Vexwrite({"LOOP.VEX", "SUB"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("linked directory left out"), std::string::npos);
  auto archive = reference::Read({Get("LOOP.VEX")});
  ASSERT_EQ(archive.files.size(), 2u);  // SUB and SUB\B.BIN
  EXPECT_EQ(archive.files[1].name, "SUB\\B.BIN");
}

TEST_F(VexwriteCli, BadCommandLinesFail) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{}, 2},
      {{"ONLY.VEX"}, 2},
      {{"-d", "13", "X.VEX", "A.TXT"}, 2},
      {{"-b", "0", "X.VEX", "A.TXT"}, 2},
      {{"-t", "19790101000000", "X.VEX", "A.TXT"}, 2},
      {{"-q", "X.VEX", "A.TXT"}, 2},
      {{"X.VEX", "MISSING.TXT"}, 1},
      {{"-P", "NOFILE", "X.VEX", "A.TXT"}, 2},
      {{"X.VEX", "/dev/null"}, 1},
  };
  for (const Case& c : cases) {
    auto r = Vexwrite(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args) << r.output;
    EXPECT_FALSE(r.output.empty());
  }
  EXPECT_FALSE(fs::exists(dir_ + "/X.VEX"));
}

TEST_F(VexwriteCli, HostNamesTimesAndReadOnlyBitReachTheArchive) {
  Put("m\xC3\xA4rz.txt", text_);  // UTF-8 on the host
  Put("RO.TXT", Bytes{'r', 'o'});
  fs::permissions(dir_ + "/RO.TXT", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // 5 March 2024, 04:05:06 local time: an even second survives exactly.
  std::tm local{};
  local.tm_year = 124;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 4;
  local.tm_min = 5;
  local.tm_sec = 6;
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  fs::last_write_time(dir_ + "/RO.TXT", std::chrono::file_clock::from_sys(when));
  auto r = Vexwrite({"NAMES.VEX", "m\xC3\xA4rz.txt", "RO.TXT"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto archive = reference::Read({Get("NAMES.VEX")});
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_EQ(archive.files[0].name, "m\x84rz.txt");  // code page 437
  EXPECT_EQ(archive.files[0].attributes, 0x20u);
  EXPECT_EQ(archive.files[1].attributes, 0x21u);
  EXPECT_EQ(archive.files[1].time, vexwriter::DosTime(4, 5, 6));
  EXPECT_EQ(archive.files[1].date, vexwriter::DosDate(2024, 3, 5));

  // A name code page 437 has no characters for is refused.
  Put("\xE6\x97\xA5.txt", text_);
  r = Vexwrite({"CJK.VEX", "\xE6\x97\xA5.txt"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("code page 437 cannot hold"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(dir_ + "/CJK.VEX"));
}

TEST_F(VexwriteCli, DotStoresTheDirectoryContentsButNotTheArchive) {
  for (int run = 0; run < 2; ++run) {  // the second run finds the archive of the first
    auto r = testrun::Run(VEXWRITE_PATH, dir_ + "/SUB", {"../DOT.VEX", ".."});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto archive = reference::Read({Get("DOT.VEX")});
    std::vector<std::string> names;
    for (const auto& f : archive.files)
      if (f.name.find("keys.in") == std::string::npos && f.name.find("program.out") == std::string::npos)
        names.push_back(f.name);  // not the runner's own files
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "NOTE.TXT", "PRE.BIN", "PW.TXT", "SUB", "SUB\\B.BIN"}));
  }
  auto r = Vexwrite({"SUBDOT.VEX", "SUB/."});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto archive = reference::Read({Get("SUBDOT.VEX")});
  ASSERT_EQ(archive.files.size(), 1u);
  EXPECT_EQ(archive.files[0].name, "B.BIN");
}

TEST_F(VexwriteCli, FilesThatDoNotShrinkAreStored) {
  Put("SEVEN.TXT", Bytes{'s', 'e', 'v', 'e', 'n', '!', '\n'});
  for (const char* level : {"-1", "-6", "-9"}) {
    SCOPED_TRACE(level);
    auto r = Vexwrite({level, "STORE.VEX", "SEVEN.TXT", "SUB/B.BIN", "A.TXT"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto archive = reference::Read({Get("STORE.VEX")});
    ASSERT_EQ(archive.files.size(), 3u);
    EXPECT_EQ(archive.files[0].method, 0);
    EXPECT_EQ(archive.files[0].packedTotal, 7u);
    EXPECT_EQ(archive.files[1].method, 0);
    EXPECT_EQ(archive.files[1].packedTotal, random_.size());
    EXPECT_TRUE(archive.files[1].data == random_);
    EXPECT_EQ(archive.files[2].method, 1);
    EXPECT_LT(archive.files[2].packedTotal, text_.size() / 2);
  }
}

TEST_F(VexwriteCli, AFileStoredAfterAllIsCutBackAcrossVolumes) {
  // The packed attempt at the random file runs over several volumes before
  // it turns out larger than the file; it is taken back and stored.
  auto r = Vexwrite({"-9", "-v", "2500", "CUT.VEX", "SUB/B.BIN", "A.TXT"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<Bytes> volumes;
  for (int i = 0; fs::exists(dir_ + "/" + vexwriter::VolumeName("CUT.VEX", i)); ++i)
    volumes.push_back(Get(vexwriter::VolumeName("CUT.VEX", i)));
  ASSERT_GE(volumes.size(), 4u);
  auto archive = reference::Read(volumes);
  ASSERT_EQ(archive.files.size(), 2u);
  EXPECT_EQ(archive.files[0].method, 0);
  EXPECT_TRUE(archive.files[0].data == random_);
  EXPECT_EQ(archive.files[0].packedTotal, random_.size());
  EXPECT_EQ(archive.files[1].method, 1);
  EXPECT_TRUE(archive.files[1].data == text_);
  // Every volume file belongs to the archive: the last one ends it.
  EXPECT_FALSE(archive.files[1].lastFlags & 0x2000);
  EXPECT_EQ(archive.volumeNumbers.size(), volumes.size());
  for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_EQ(archive.volumeNumbers[i], static_cast<int>(i));
}

TEST_F(VexwriteCli, DictionariesLargerThanDevexReadsNeedAFlag) {
  for (const char* parameter : {"11", "12"}) {
    auto r = Vexwrite({"-d", parameter, "BIG.VEX", "A.TXT"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("DEVEX reads dictionaries up to 1 MB"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir_ + "/BIG.VEX"));
    r = Vexwrite({"-L", "-d", parameter, "BIG.VEX", "A.TXT"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("warning"), std::string::npos) << r.output;
    auto archive = reference::Read({Get("BIG.VEX")});
    ASSERT_EQ(archive.files.size(), 1u);
    EXPECT_EQ(archive.files[0].parameter, std::stoi(parameter));
    EXPECT_TRUE(archive.files[0].data == text_);
    fs::remove(dir_ + "/BIG.VEX");
  }
  // Stored files do not use the dictionary: nothing to warn about.
  auto r = Vexwrite({"-0", "-d", "12", "STORED.VEX", "A.TXT"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(r.output.empty()) << r.output;
}

}  // namespace
