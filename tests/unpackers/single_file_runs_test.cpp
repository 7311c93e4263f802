// The stand-ins of one-file formats run directly: BUNZIP2 over several
// streams, cut and damaged data and its naming rules.
#include <gtest/gtest.h>

#include "tests/unpackers/standin_tree.h"

namespace {

class SingleFile : public StandInTree {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
  }
  std::string Bzip2Of(const std::string& rel) {
    EXPECT_TRUE(Tool({"bzip2", "-c", rel}, "src", "work/T.TMP"));
    return Read("work/T.TMP");
  }
};

TEST_F(SingleFile, Bunzip2ReadsStreamsOneAfterTheOther) {
  const std::string a = SampleFiles().at("a.txt"), b = SampleFiles().at("sub/b.dat");
  Write("work/TWO.BZ2", Bzip2Of("a.txt") + Bzip2Of("sub/b.dat"));
  RunResult r = StandIn("bunzip2", {"-d", "-k", "TWO.BZ2"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("work/two"), a + b);
  EXPECT_TRUE(Exists("work/TWO.BZ2"));  // never removed
  // Kept unless -f; -c writes the bytes to standard output.
  Write("work/two", "mine");
  EXPECT_EQ(StandIn("bunzip2", {"-d", "TWO.BZ2"}).exitCode, 1);
  EXPECT_EQ(Read("work/two"), "mine");
  EXPECT_EQ(StandIn("bunzip2", {"-df", "TWO.BZ2"}).exitCode, 0);
  EXPECT_EQ(Read("work/two"), a + b);
  EXPECT_EQ(StandIn("bunzip2", {"-c", "TWO.BZ2"}).out, a + b);
}

TEST_F(SingleFile, Bunzip2NamesAfterTheArchive) {
  const std::string bz = Bzip2Of("a.txt");
  struct {
    const char* archive;
    const char* output;
  } cases[] = {{"X.TBZ", "x.tar"}, {"Y.DAT", "y.out"}, {"Z", "z.out"}, {"W.BZ", "w"}};
  for (const auto& c : cases) {
    Write(std::string("work/") + c.archive, bz);
    RunResult r = StandIn("bunzip2", {c.archive});
    EXPECT_EQ(r.exitCode, 0) << c.archive << r.out;
    EXPECT_EQ(Read(std::string("work/") + c.output), SampleFiles().at("a.txt")) << c.archive;
  }
  // QX names a long-named archive by its alias; the output takes the long name.
  Write("work/notes.txt.bz2", bz);
  RunResult r = Qx({"notes.txt.bz2", "D:\\OUT\\"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"), (std::map<std::string, std::string>{{"notes.txt", SampleFiles().at("a.txt")}})) << r.out;
}

TEST_F(SingleFile, Bunzip2RefusesDamageAndWritesNothing) {
  const std::string bz = Bzip2Of("sub/b.dat");
  std::string flipped = bz;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);
  struct {
    const char* label;
    std::string bytes;
    int code;
  } cases[] = {
      // clang-format off
      {"cut", bz.substr(0, bz.size() - 7), 2},
      {"flipped", flipped, 2},
      {"second stream cut", bz + bz.substr(0, 20), 2},
      {"no header", "BZx" + bz.substr(3), 2},
      // clang-format on
  };
  for (const auto& c : cases) {
    Write("work/D.BZ2", c.bytes);
    RunResult r = StandIn("bunzip2", {"-d", "D.BZ2"});
    EXPECT_EQ(r.exitCode, c.code) << c.label << r.out;
    EXPECT_FALSE(Exists("work/d")) << c.label;
    EXPECT_NE(StandIn("bunzip2", {"-t", "D.BZ2"}).exitCode, 0) << c.label;
  }
  EXPECT_EQ(StandIn("bunzip2", {"-z", "D.BZ2"}).exitCode, 1);
}

}  // namespace
