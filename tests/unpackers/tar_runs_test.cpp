// UNTGZ over tar archives GNU tar makes: sparse members in every sparse
// format (holes left unwritten, the full size kept), a size no disk has,
// an archive of directories only and an empty .gz.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/unpackers/standin_tree.h"

namespace {

class Tar : public StandInTree {
 protected:
  // A host file of size bytes holding data only at the given places.
  void Sparse(const std::string& rel, std::uint64_t size, const std::map<std::uint64_t, std::string>& data) const {
    int fd = open(Host(rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    for (const auto& [at, bytes] : data)
      ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    close(fd);
  }
  static struct stat Stat(const std::string& host) {
    struct stat st {};
    stat(host.c_str(), &st);
    return st;
  }
};

TEST_F(Tar, SparseMembersInEveryFormatKeepTheirHoles) {
  // Data, a hole, data, and a hole at the end.
  Sparse("src/sp", 8 << 20, {{0, std::string(5000, 'A')}, {3 << 20, std::string(100, 'B')}});
  bool hostHoles = Stat(Host("src/sp")).st_blocks * 512 < (1 << 20);
  const std::string original = Read("src/sp");
  for (std::string format :
       {"--sparse-version=0.0", "--sparse-version=0.1", "--sparse-version=1.0", "--format=oldgnu"}) {
    std::string archive = "V" + std::to_string(format.size()) + format.substr(format.size() - 1) + ".TAR";
    ASSERT_TRUE(Tool({"tar", "--sparse", format, "-cf", "../work/" + archive, "sp"})) << format;
    RunResult r = StandIn("untgz", {"-d", "OUT", archive});
    EXPECT_EQ(r.exitCode, 0) << format << r.out;
    struct stat st = Stat(Host("work/out/sp"));
    EXPECT_EQ(st.st_size, 8 << 20) << format;
    EXPECT_TRUE(Read("work/OUT/sp") == original) << format;
    if (hostHoles) {
      EXPECT_LT(st.st_blocks * 512, 1 << 20) << format << ": holes written as zeros";
    }
    ASSERT_EQ(unlink(Host("work/out/sp").c_str()), 0);
  }
}

// A small archive that declares 10 GiB: written as holes, tested without
// making them.
TEST_F(Tar, AHugeSparseMemberIsMadeWithSeeks) {
  Sparse("src/big", 10ull << 30, {{1 << 20, "middle"}});
  if (Stat(Host("src/big")).st_blocks * 512 >= (1 << 20)) GTEST_SKIP() << "the host file system has no holes";
  ASSERT_TRUE(Tool({"tar", "--sparse", "-cf", "../work/BIG.TAR", "big"}));
  ASSERT_LT(Read("work/BIG.TAR").size(), 64u << 10);
  EXPECT_EQ(StandIn("untgz", {"-t", "BIG.TAR"}).exitCode, 0);
  RunResult r = StandIn("untgz", {"BIG.TAR"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  struct stat st = Stat(Host("work/big"));
  EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), 10ull << 30);
  EXPECT_LT(st.st_blocks * 512, 1 << 20);
}

// A member larger than any disk (a base-256 size in a ustar header, no
// data behind it): refused before a byte is written.
TEST_F(Tar, ASizeBeyondTheFreeSpaceIsRefusedFirst) {
  std::string h(512, '\0');
  auto put = [&h](std::size_t at, const std::string& text) { h.replace(at, text.size(), text); };
  put(0, "huge.bin");
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  h[124] = static_cast<char>(0x80);  // size 2^50 in base 256
  h[129] = 0x04;
  put(136, "14000000000");
  h[156] = '0';
  put(257, std::string("ustar\0"
                       "00",
                       8));
  put(148, "        ");
  unsigned sum = 0;
  for (unsigned char c : h) sum += c;
  char field[8];
  snprintf(field, sizeof field, "%06o", sum);
  put(148, std::string(field, 6) + '\0');
  Write("work/HUGE.TAR", h + std::string(4096, 'x'));
  RunResult r = StandIn("untgz", {"-d", "OUT", "HUGE.TAR"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("not enough room on the disk for 1125899906842624 bytes"), std::string::npos) << r.out;
  EXPECT_TRUE(FilesIn("work/OUT").empty());
}

TEST_F(Tar, DirectoriesOnlyAndAnEmptyGzipDoTheirJob) {
  ASSERT_TRUE(Tool({"mkdir", "-p", "d1/d2"}));
  ASSERT_TRUE(Tool({"tar", "cf", "../work/DIRS.TAR", "d1"}));
  RunResult dirs = StandIn("untgz", {"DIRS.TAR"});
  EXPECT_EQ(dirs.exitCode, 0) << dirs.out;
  struct stat st = Stat(Host("work/d1/d2"));
  EXPECT_TRUE(S_ISDIR(st.st_mode));

  Write("src/empty", "");
  ASSERT_TRUE(Tool({"gzip", "-c", "empty"}, "src", "work/EMPTY.GZ"));
  RunResult gz = StandIn("untgz", {"EMPTY.GZ"});
  EXPECT_EQ(gz.exitCode, 0) << gz.out;
  EXPECT_TRUE(Exists("work/empty"));
  EXPECT_EQ(Read("work/empty"), "");
  // A cut gzip stream of no bytes is still damage.
  std::string cut = Read("work/EMPTY.GZ");
  Write("work/CUT.GZ", cut.substr(0, cut.size() - 4));
  EXPECT_NE(StandIn("untgz", {"CUT.GZ"}).exitCode, 0);
}

}  // namespace
