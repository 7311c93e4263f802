// Multi-volume archives: the next-volume question, missing and broken
// volumes, main comments of continuation volumes.
#include <unistd.h>

#include "e2e_support.h"

namespace vextest {
namespace {

class VolumeTest : public DevexTree {
 protected:
  // X.VEX, X.V00, X.V01 ... holding one compressed file that spans them.
  void BuildSplit(int method = 1, std::optional<std::string> password = std::nullopt) {
    content_ = RandomLetters(60000, 11);
    auto e = FileEntry("SPAN.TXT", content_, method);
    e.password = password;
    vexwriter::ArchiveOptions split;
    split.volumeSize = 9000;
    Build("X.VEX", {e, FileEntry("AFTER.TXT", "after")}, split);
    ASSERT_TRUE(Exists("X.V01"));
  }
  std::string content_;
};

TEST_F(VolumeTest, AlwaysOpensTheFollowingVolumesWithoutAsking) {
  BuildSplit();
  RunOptions always;
  always.keys = "a";
  RunResult r = Run({"x", "D:\\X", "OUT"}, always);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "\n Ready to process "), 1);
  EXPECT_NE(r.output.find("\n Ready to process D:\\X.V00? (Yes,Always,No,Cancel) Always"), std::string::npos)
      << r.output;
  EXPECT_EQ(Read("out/span.txt"), content_);
  EXPECT_EQ(Read("out/after.txt"), "after");
}

TEST_F(VolumeTest, AnswersAtTheNextVolumeQuestion) {
  BuildSplit();
  int volumes = 0;
  while (Exists(volumes == 0 ? "X.V00" : "X.V" + std::string(volumes < 10 ? "0" : "") + std::to_string(volumes)))
    ++volumes;
  RunOptions yes;
  yes.keys = std::string(volumes, 'y');
  RunResult r = Run({"x", "D:\\X", "D:\\OUT"}, yes);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "\n Ready to process "), volumes);
  EXPECT_EQ(Read("out/span.txt"), content_);
  for (const char* refuse : {"n", "c", "\x1b"}) {
    RunOptions keys;
    keys.keys = refuse;
    RunResult no = Run({"x", "D:\\X", "D:\\OUT2"}, keys);
    EXPECT_EQ(no.exitCode, 3) << refuse;
    EXPECT_FALSE(Exists("out2/span.txt")) << refuse;  // the partial file is deleted
  }
}

TEST_F(VolumeTest, MissingVolumeIsAskedForAgain) {
  BuildSplit();
  ASSERT_EQ(unlink(HostPath("X.V00").c_str()), 0);
  RunOptions keys;
  keys.keys = "yan";  // Yes and Always while it is missing, then No
  RunResult r = Run({"t", "D:\\X"}, keys);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(Count(r.output, "\n Ready to process D:\\X.V00?"), 3) << r.output;
}

TEST_F(VolumeTest, BrokenVolumeEndsTheRunWithCode5) {
  BuildSplit();
  Put("X.V00", std::string(5000, 'q'));
  RunOptions always;
  always.keys = "a";
  RunResult r = Run({"t", "D:\\X"}, always);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_NE(r.output.find("\nInvalid archive file: D:\\X.V00"
                          "\nError while opening archive. File not found or archive broken."),
            std::string::npos)
      << r.output;
}

// Adds a main comment to a continuation volume (the writer puts one only in
// the first).
void AddMainComment(const std::string& hostPath, const std::string& text) {
  Bytes volume = ReadHostFile(hostPath);
  std::uint16_t size = static_cast<std::uint16_t>(volume[2] | volume[3] << 8);
  Bytes body(volume.begin() + 4, volume.begin() + 4 + size);
  ASSERT_EQ(std::string(body.begin() + 3, body.begin() + 10), "**VEX**");
  ASSERT_EQ(body.size(), 27u + body[26]);  // nothing after the authenticity text
  body[1] |= 2;
  Bytes comment = vexwriter::CompressComment(text);
  PutWord(body, static_cast<std::uint16_t>(comment.size()));
  body.insert(body.end(), comment.begin(), comment.end());
  Bytes rebuilt = Header(body);
  rebuilt.insert(rebuilt.end(), volume.begin() + 4 + size, volume.end());
  WriteHostFile(hostPath, rebuilt);
}

TEST_F(VolumeTest, MainCommentsOfLaterVolumesLeaveTheFileIntact) {
  BuildSplit();
  AddMainComment(HostPath("X.V00"), "second volume\nof the set");
  AddMainComment(HostPath("X.V01"), "third volume");
  RunOptions always;
  always.keys = "a";
  RunResult r = Run({"x", "X", "OUT"}, always);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "\n\nMain comment\n\n"), 2);
  EXPECT_NE(r.output.find("SPAN.TXT"), std::string::npos);
  EXPECT_EQ(Count(r.output, "          CRC OK"), 2) << r.output;
  EXPECT_EQ(Read("out/span.txt"), content_);
}

TEST_F(VolumeTest, EncryptionChainCarriesOnAcrossVolumes) {
  BuildSplit(1, "sesame");
  RunOptions keys;
  keys.keys = "sesame\ra";
  RunResult r = Run({"x", "X", "OUT"}, keys);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Read("out/span.txt"), content_);
}

}  // namespace
}  // namespace vextest
