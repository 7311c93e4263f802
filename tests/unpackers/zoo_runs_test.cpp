// ZOO.EXE run directly over archives made by the test writer: the three
// methods byte for byte (the -lh5- data taken from an archive lha made),
// generations, deleted entries, comments, old and new entry types, and
// damaged archives, which write nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unpackers/standin_tree.h"
#include "tests/unpackers/zoo_fixture.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

class Zoo : public StandInTree {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
  }
  std::string Lh5Of(const std::string& rel) {
    EXPECT_TRUE(Tool({"lha", "a0", "../work/T.LZH", rel}));
    std::string lzh = Read("work/T.LZH");
    fs::remove(Host("work/T.LZH"));
    EXPECT_EQ(lzh.substr(2, 5), "-lh5-");
    return FirstLhaData(lzh);
  }
};

TEST_F(Zoo, EveryMethodAndNameForm) {
  const Files& s = SampleFiles();
  std::string runs(20000, 'a');  // a code for the string being defined, again and again
  ZooMember stored{"A.TXT", s.at("a.txt"), 0};
  ZooMember lzw{"LONGNAME.TXT", s.at("sub/Long Name.txt"), 1};  // many table clears
  lzw.longName = "Long Name.txt";
  lzw.dir = "sub";
  ZooMember lzh{"B.DAT", s.at("sub/b.dat"), 2, Lh5Of("sub/b.dat")};
  lzh.dir = "sub";
  ZooMember old{"RUNS.TXT", runs, 1};
  old.type = 1;
  ZooMember empty{"EMPTY", "", 1};
  Write("work/A.ZOO", ZooArchive({stored, lzw, lzh, old, empty}, "an archive comment"));
  RunResult r = StandIn("zoo", {"x", "A.ZOO"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  Files want = s;
  want["runs.txt"] = runs;
  want["empty"] = "";
  want["A.ZOO"] = Read("work/A.ZOO");
  EXPECT_EQ(FilesIn("work"), want) << r.out;

  RunResult list = StandIn("zoo", {"l", "A.ZOO"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  for (const char* text : {"LZW", "LZH", "Stored", "sub\\Long Name.txt", "5 files"})
    EXPECT_NE(list.out.find(text), std::string::npos) << text << list.out;
  RunResult test = StandIn("zoo", {"-test", "A.ZOO"});
  EXPECT_EQ(test.exitCode, 0) << test.out;
  EXPECT_EQ(StandIn("zoo", {"-p", "A.ZOO", "a.txt"}).out, s.at("a.txt"));
}

TEST_F(Zoo, LatestGenerationAndNoDeletedEntries) {
  ZooMember first{"A.TXT", "first version", 1}, second{"A.TXT", "second version", 0}, gone{"B.TXT", "deleted", 0};
  first.version = 1;
  second.version = 2;
  first.comment = "a file comment";
  gone.deleted = true;
  ZooMember keep{"C.TXT", "kept", 1};
  keep.comment = "another";
  Write("work/G.ZOO", ZooArchive({first, gone, second, keep}));
  RunResult r = StandIn("zoo", {"x", "G.ZOO"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("work/a.txt"), "second version");
  EXPECT_EQ(Read("work/c.txt"), "kept");
  EXPECT_FALSE(Exists("work/b.txt"));
  // Kept unless O or S; : leaves the directories out.
  Write("work/a.txt", "mine");
  EXPECT_EQ(StandIn("zoo", {"x", "G.ZOO", "a.txt"}).exitCode, 1);
  EXPECT_EQ(Read("work/a.txt"), "mine");
  EXPECT_EQ(StandIn("zoo", {"xSO", "G.ZOO", "a.txt"}).exitCode, 0);
  EXPECT_EQ(Read("work/a.txt"), "second version");
  EXPECT_EQ(StandIn("zoo", {"k", "G.ZOO"}).exitCode, 1);
}

TEST_F(Zoo, DamageWritesNothing) {
  const std::string text = SampleFiles().at("sub/Long Name.txt");
  ZooMember bad{"BAD.TXT", text, 1};
  bad.badCrc = true;
  ZooMember unknown{"M.TXT", "x", 7, "x"};
  const std::string good = ZooArchive({{"GOOD.TXT", text, 1}});
  std::string loop = good;
  loop[42 + 6] = 42;  // the first entry names itself as the next
  loop[42 + 7] = loop[42 + 8] = loop[42 + 9] = 0;
  std::string flipped = good;
  flipped[good.size() - 200] = static_cast<char>(flipped[good.size() - 200] ^ 0x40);
  struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"bad CRC", ZooArchive({bad})},
      {"damaged LZW data", flipped},
      {"cut in the data", good.substr(0, good.size() - 300)},
      {"cut in the directory", good.substr(0, 60)},
      {"entry chain loops", loop},
      {"unknown method", ZooArchive({unknown})},
      {"no ZOO header", std::string(20, 'Z') + good.substr(20, 4) + std::string(40, '\0')},
  };
  // The members before a break in the chain are still unpacked.
  const std::string two = ZooArchive({{"FIRST.TXT", "first"}, {"GOOD.TXT", text}});
  Write("work/D.ZOO", two.substr(0, two.size() - 300));
  RunResult partly = StandIn("zoo", {"x", "D.ZOO"});
  EXPECT_EQ(partly.exitCode, 1) << partly.out;
  EXPECT_EQ(Read("work/first.txt"), "first");
  EXPECT_FALSE(Exists("work/good.txt"));
  for (const auto& c : cases) {
    fs::remove_all(Host("work/out"));
    Write("work/D.ZOO", c.bytes);
    RunResult r = StandIn("zoo", {"x", "D.ZOO"});
    EXPECT_EQ(r.exitCode, 1) << c.label << r.out;
    EXPECT_FALSE(Exists("work/good.txt")) << c.label;
    EXPECT_FALSE(Exists("work/bad.txt")) << c.label;
    EXPECT_NE(StandIn("zoo", {"-t", "D.ZOO"}).exitCode, 0) << c.label;
  }
}

}  // namespace
