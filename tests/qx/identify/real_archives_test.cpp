// Archives made by the real tools of the host, identified as QX users expect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "qx/identify/identify.h"
#include "qx/job.h"
#include "tests/qx/identify/test_files.h"

namespace {

bool HaveTool(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

bool RunIn(const identify_test::DriveD& d, const std::string& command) {
  return std::system(("cd '" + d.Host() + "' && ( " + command + " ) >/dev/null 2>&1").c_str()) == 0;
}

// Text that compresses, and random bytes that do not (for split archives).
void WriteInputs(const identify_test::DriveD& d) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Line " + std::to_string(i) + " of a text that QX should unpack.\n";
  d.Write("text.txt", text);
  std::string noise(150000, '\0');
  std::uint32_t x = 12345;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  d.Write("noise.bin", noise);
}

struct ToolCase {
  const char* tool;
  const char* command;
  const char* archive;  // host name of the file to identify
  std::uint8_t code;
  bool multiVolume;
};

const ToolCase kToolCases[] = {
    {"zip", "zip -q a.zip text.txt", "a.zip", 2, false},
    {"arj", "arj a -y a.arj text.txt", "a.arj", 8, false},
    {"arj", "arj a -y -v50K split.arj noise.bin", "split.arj", 8, true},
    {"arj", "arj a -y -v50K split2.arj noise.bin", "split2.a01", 8, true},
    {"lha", "lha -a a5.lzh text.txt", "a5.lzh", 4, false},
    {"lha", "lha -ao6 a6.lzh text.txt", "a6.lzh", 4, false},
    {"lha", "lha -az a0.lzh text.txt", "a0.lzh", 4, false},
    {"lha", "lha -ao7 a7.lzh text.txt", "a7.lzh", 62, false},  // -lh7- is the LHark method
    {"arc", "arc a a.arc text.txt", "a.arc", 1, false},
    {"lzop", "lzop -o a.lzo text.txt", "a.lzo", 101, false},
    {"gzip", "gzip -c text.txt > named.gz", "named.gz", 38, false},
    {"gzip", "gzip -n -c text.txt > plain.gz", "plain.gz", 57, false},
    {"gzip", "tar cf - text.txt | gzip -n > a.tgz", "a.tgz", 57, false},
    {"compress", "compress -c text.txt > a.z", "a.z", 38, false},
    {"bzip2", "bzip2 -c text.txt > a.bz2", "a.bz2", 100, false},
    {"gcab", "gcab -c a.cab text.txt", "a.cab", 79, false},
};

}  // namespace

TEST(RealArchives, ToolOutputIsIdentified) {
  identify_test::DriveD d;
  WriteInputs(d);
  int ran = 0;
  for (const ToolCase& c : kToolCases) {
    if (!HaveTool(c.tool)) continue;
    ASSERT_TRUE(RunIn(d, c.command)) << c.command;
    job.IsMultiVolume = job.IsAvLocked = false;
    EXPECT_EQ(IdentifyArchive(ShortString(std::string("D:\\") + c.archive)), c.code) << c.command;
    EXPECT_EQ(job.IsMultiVolume, c.multiVolume) << c.command;
    EXPECT_FALSE(job.IsAvLocked) << c.command;
    ++ran;
  }
  if (ran == 0) GTEST_SKIP() << "no archive tool installed";
}
