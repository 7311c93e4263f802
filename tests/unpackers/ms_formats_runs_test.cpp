// EXTRACT and EXPAND run directly: a cabinet unpacked byte for byte as
// cabextract unpacks it, damaged cabinets, EXTRACT's switches; EXPAND's
// naming and the KWAJ methods.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unpackers/ms_fixture.h"
#include "tests/unpackers/standin_tree.h"

namespace {

namespace fs = std::filesystem;

class MsFormats : public StandInTree {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
  }
  void Cab(const std::string& archive) {
    ASSERT_TRUE(Tool({"gcab", "-c", "-z", "../work/" + archive, "a.txt", "sub"}));
  }
};

TEST_F(MsFormats, CabinetAsCabextractUnpacksIt) {
  std::string big;
  for (int i = 0; i < 300000; ++i) big += static_cast<char>((static_cast<unsigned>(i) * i / 7 + i / 1000) & 0xFF);
  Write("src/sub/big.bin", big);  // several MSZIP blocks
  Write("src/empty.txt", "");
  ASSERT_TRUE(Tool({"gcab", "-c", "-z", "../work/A.CAB", "a.txt", "empty.txt", "sub"}));
  ASSERT_TRUE(Tool({"cabextract", "-q", "-d", "../theirs", "../work/A.CAB"}));
  RunResult r = StandIn("extract", {"/E", "/L", "OURS", "A.CAB"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("work/ours"), FilesIn("theirs"));
  EXPECT_EQ(FilesIn("work/ours").size(), 5u);
}

TEST_F(MsFormats, ExtractSwitches) {
  Cab("A.CAB");
  RunResult list = StandIn("extract", {"/D", "A.CAB"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  EXPECT_NE(list.out.find("sub\\Long Name.txt"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("MSZIP"), std::string::npos) << list.out;
  EXPECT_TRUE(FilesIn("work").size() == 1u);
  // Named files only; an existing file is kept without /Y.
  RunResult some = StandIn("extract", {"/L", "OUT\\", "A.CAB", "*.dat"});
  EXPECT_EQ(some.exitCode, 0) << some.out;
  EXPECT_EQ(FilesIn("work/out"), (std::map<std::string, std::string>{{"sub/b.dat", SampleFiles().at("sub/b.dat")}}));
  Write("work/out/sub/b.dat", "mine");
  EXPECT_EQ(StandIn("extract", {"/E", "/L", "OUT", "A.CAB", "b.dat"}).exitCode, 1);
  EXPECT_EQ(Read("work/out/sub/b.dat"), "mine");
  EXPECT_EQ(StandIn("extract", {"/Y", "/E", "/L", "OUT", "A.CAB", "b.dat"}).exitCode, 0);
  EXPECT_EQ(Read("work/out/sub/b.dat"), SampleFiles().at("sub/b.dat"));
  EXPECT_EQ(StandIn("extract", {"/Q", "A.CAB"}).exitCode, 1);
  EXPECT_EQ(StandIn("extract", {"/E"}).exitCode, 1);
}

TEST_F(MsFormats, DamagedCabinetsWriteNothing) {
  Cab("A.CAB");
  const std::string good = Read("work/A.CAB");
  std::string flipped = good;
  flipped[good.size() - 40] = static_cast<char>(flipped[good.size() - 40] ^ 0x11);
  struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"data block checksum", flipped},
      {"cut in the data", good.substr(0, good.size() - 100)},
      {"cut in the header", good.substr(0, 30)},
      {"no signature", "MSCX" + good.substr(4)},
  };
  for (const auto& c : cases) {
    fs::remove_all(Host("work/out"));
    Write("work/D.CAB", c.bytes);
    RunResult r = StandIn("extract", {"/E", "/L", "OUT", "D.CAB"});
    EXPECT_EQ(r.exitCode, 1) << c.label << r.out;
    for (const auto& [name, bytes] : FilesIn("work/out")) EXPECT_EQ(bytes, SampleFiles().at(name)) << c.label;
  }
}

TEST_F(MsFormats, ExpandNamesTheFile) {
  const std::string text = SampleFiles().at("sub/Long Name.txt").substr(0, 5000);
  Write("work/SETUP.EX_", Szdd(text, 'e'));
  Write("work/README._", Szdd(text, 0));
  Write("work/NAMED.DA_", Kwaj(text, 2, "ORIGINAL", "TXT"));
  Write("work/BARE.DA_", Kwaj(text, 0));
  struct {
    std::vector<std::string> line;
    const char* written;
  } cases[] = {
      // clang-format off
      {{"-R", "SETUP.EX_", "OUT"}, "out/setup.exe"},
      {{"SETUP.EX_", "OUT\\"}, "out/setup.ex_"},
      {{"SETUP.EX_", "OUT\\NEW.EXE"}, "out/new.exe"},
      {{"-r", "README._", "OUT"}, "out/readme"},
      {{"-R", "NAMED.DA_", "OUT"}, "out/original.txt"},
      {{"-R", "BARE.DA_", "OUT"}, "out/bare.da"},
      // clang-format on
  };
  for (const auto& c : cases) {
    fs::remove_all(Host("work/out"));
    fs::create_directories(Host("work/out"));
    RunResult r = StandIn("expand", c.line);
    EXPECT_EQ(r.exitCode, 0) << c.written << r.out;
    EXPECT_EQ(FilesIn("work/out"), (std::map<std::string, std::string>{{c.written + 4, text}})) << r.out;
  }
  RunResult list = StandIn("expand", {"-D", "NAMED.DA_"});
  EXPECT_NE(list.out.find("ORIGINAL.TXT"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("5000"), std::string::npos) << list.out;
}

TEST_F(MsFormats, ExpandKwajMethodsAndDamage) {
  const std::string bytes = SampleFiles().at("sub/b.dat");
  for (int method : {0, 1, 2}) {
    Write("work/K.DA_", Kwaj(bytes, method, "K", "DAT"));
    RunResult r = StandIn("expand", {"-R", "K.DA_"});
    EXPECT_EQ(r.exitCode, 0) << method << r.out;
    EXPECT_EQ(Read("work/K.DAT"), bytes) << method;
    fs::remove(Host("work/k.dat"));
  }
  const std::string szdd = Szdd(bytes, 't');
  struct {
    const char* label;
    std::string file;
  } bad[] = {
      {"szdd cut short", szdd.substr(0, szdd.size() - 30)},
      {"szdd header only", szdd.substr(0, 10)},
      {"kwaj stored cut short", Kwaj(bytes, 0, "K", "DAT").substr(0, 500)},
      {"unknown kwaj method", Kwaj(bytes, 0, "K", "DAT").replace(8, 1, "\x09")},
      {"kwaj header cut short", std::string("KWAJ\x88\xF0\x27\xD1\0\0\x1B", 11)},
  };
  for (const auto& c : bad) {
    Write("work/K.DA_", c.file);
    RunResult r = StandIn("expand", {"-R", "K.DA_"});
    EXPECT_EQ(r.exitCode, 1) << c.label << r.out;
    EXPECT_FALSE(Exists("work/K.DAT")) << c.label;
    EXPECT_FALSE(Exists("work/K.DAt")) << c.label;
  }
}

}  // namespace
