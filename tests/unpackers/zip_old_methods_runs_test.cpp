// ZIP archives of the old methods (Shrink, Reduce, Implode, Deflate64),
// made by the test encoders, unpacked end to end through QX and the
// installed stand-ins: every method, passwords, damage, data before the
// archive, and the same bytes as Debian's unzip where it reads the method.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>

#include "tests/unpackers/pty_run.h"
#include "tests/unpackers/standin_tree.h"
#include "tests/unpackers/zip_old_encoders.h"

namespace {

namespace fs = std::filesystem;
using zipold::Bytes;
using zipold::ZipMember;

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The names and sizes where two trees differ ("" when they are the same):
// the contents are too long for a failure message.
std::string Difference(const std::map<std::string, std::string>& got, const std::map<std::string, std::string>& want) {
  std::string d;
  for (const auto& [name, bytes] : want) {
    auto it = got.find(name);
    if (it == got.end()) d += name + " missing; ";
    else if (it->second != bytes)
      d += name + ": " + std::to_string(it->second.size()) + " bytes, not the " + std::to_string(bytes.size()) +
           " stored; ";
  }
  for (const auto& [name, bytes] : got)
    if (!want.count(name)) d += name + " not in the archive; ";
  return d;
}

ZipMember Member(const std::string& name, std::uint16_t method, std::uint16_t flags, const Bytes& data) {
  ZipMember m;
  m.name = name;
  m.method = method;
  m.flags = flags;
  m.data = data;
  switch (method) {
    case 1: m.packed = zipold::Shrink(data); break;
    case 2:
    case 3:
    case 4:
    case 5: m.packed = zipold::Reduce(data, method - 1); break;
    case 6: m.packed = zipold::Implode(data, flags); break;
    case 9: m.packed = zipold::Deflate64(data); break;
    default: m.packed = data; break;
  }
  return m;
}

class OldZip : public StandInTree {
 protected:
  void WriteArchive(const std::string& rel, const std::vector<ZipMember>& members,
                    const zipold::ZipLayout& layout = {}) {
    Write(rel, Text(zipold::WriteZip(members, layout)));
  }
  static std::map<std::string, std::string> Expected(const std::vector<ZipMember>& members) {
    std::map<std::string, std::string> files;
    for (const ZipMember& m : members) files[m.name] = Text(m.data);
    return files;
  }
  void UsePkunzip() { Write("bin/QX.CFG", "ZIPU1=PKUNZIP.EXE\r\n"); }
};

std::vector<ZipMember> EveryMethod() {
  Bytes text = zipold::SampleText(120000, 21);
  return {
      Member("shrunk.txt", 1, 0, zipold::SampleText(400000, 22)),  // fills the table: clears
      Member("red1.txt", 2, 0, text),
      Member("red2.txt", 3, 0, text),
      Member("red3.txt", 4, 0, text),
      Member("red4.txt", 5, 0, text),
      Member("imp4k.txt", 6, 0, text),
      Member("imp8k.txt", 6, 2, text),
      Member("imp4kl.txt", 6, 4, text),
      Member("sub/imp8kl.txt", 6, 6, text),
      Member("defl64.bin", 9, 0, zipold::SampleText(300000, 23)),
      Member("empty.txt", 1, 0, {}),
      Member("random.bin", 6, 6, zipold::RandomBytes(30000, 24)),
  };
}

TEST_F(OldZip, EveryOldMethodUnpacksThroughQx) {
  std::vector<ZipMember> members = EveryMethod();
  members[5].descriptor = true;  // sizes and CRC after the data
  WriteArchive("work/A.ZIP", members);
  RunResult r = Qx({"A.ZIP", "D:\\OUT\\", "/R"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Difference(FilesIn("out"), Expected(members)), "");

  RunResult list = StandIn("unzip", {"-v", "A.ZIP"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  for (const char* method : {"Shrunk", "Reduced", "Imploded", "Deflat64"})
    EXPECT_NE(list.out.find(method), std::string::npos) << method << "\n" << list.out;
  RunResult test = StandIn("unzip", {"-t", "A.ZIP"});
  EXPECT_EQ(test.exitCode, 0) << test.out;
  EXPECT_NE(test.out.find("No errors detected"), std::string::npos) << test.out;
}

TEST_F(OldZip, SameBytesAsDebiansUnzip) {
  // Debian's unzip reads Shrink, Implode and Deflate64 (not Reduce).
  std::vector<ZipMember> members;
  for (const ZipMember& m : EveryMethod())
    if (m.method < 2 || m.method > 5) members.push_back(m);
  ZipMember secret = Member("secret.txt", 6, 6, zipold::SampleText(50000, 25));
  secret.password = "Secret";
  secret.descriptor = true;  // its check byte is the time's high byte
  members.push_back(secret);
  WriteArchive("work/B.ZIP", members);
  ASSERT_TRUE(Tool({"unzip", "-qq", "-P", "Secret", "../work/B.ZIP", "-d", "../host"}, "src"));
  UsePkunzip();
  RunResult r = Qx({"B.ZIP", "D:\\OUT\\", "/GSecret"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::map<std::string, std::string> ours = FilesIn("out");
  EXPECT_EQ(Difference(ours, FilesIn("host")), "");
  EXPECT_EQ(Difference(ours, Expected(members)), "");
}

TEST_F(OldZip, PasswordsOfTheOldMethods) {
  ZipMember shrunk = Member("a.txt", 1, 0, zipold::SampleText(20000, 26));
  ZipMember imploded = Member("b.txt", 6, 2, zipold::SampleText(20000, 27));
  shrunk.password = imploded.password = "Secret";
  imploded.descriptor = true;
  WriteArchive("work/C.ZIP", {shrunk, imploded});
  UsePkunzip();
  RunResult wrong = Qx({"C.ZIP", "D:\\OUT\\", "/Gsecret"});
  EXPECT_EQ(wrong.exitCode, 82) << wrong.out;
  EXPECT_NE(wrong.out.find("wrong password"), std::string::npos) << wrong.out;
  EXPECT_TRUE(FilesIn("out").empty());
  RunResult none = Qx({"C.ZIP", "D:\\OUT\\"});
  EXPECT_EQ(none.exitCode, 82) << none.out;
  EXPECT_NE(none.out.find("needs a password"), std::string::npos) << none.out;
  RunResult right = Qx({"C.ZIP", "D:\\OUT\\", "/GSecret"});
  EXPECT_EQ(right.exitCode, 0) << right.out;
  EXPECT_EQ(Difference(FilesIn("out"), Expected({shrunk, imploded})), "");
}

// On a terminal the line's missing password is asked for: a wrong answer
// is asked again, the right one unpacks.
TEST_F(OldZip, ThePasswordQuestionOnATerminal) {
  ZipMember shrunk = Member("a.txt", 1, 0, zipold::SampleText(20000, 32));
  ZipMember imploded = Member("b.txt", 6, 6, zipold::SampleText(20000, 33));
  shrunk.password = imploded.password = "Secret";
  WriteArchive("work/F.ZIP", {shrunk, imploded});
  PtyRun run;
  ASSERT_TRUE(run.Start(*this, {"F.ZIP", "D:\\OUT\\"}));
  ASSERT_TRUE(run.WaitFor("Password for")) << run.Output();
  auto questions = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = run.Output().find("Password for", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  run.Type("wrong\r");
  for (int second = 0; second < 30 && questions() < 2; ++second) run.WaitFor("\x01never\x01", 1);
  ASSERT_EQ(questions(), 2u) << run.Output();
  run.Type("Secret\r");
  int status = run.End(60);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.Output();
  EXPECT_EQ(questions(), 2u) << run.Output();
  EXPECT_EQ(Difference(FilesIn("out"), Expected({shrunk, imploded})), "");
}

TEST_F(OldZip, DamageIsReportedAndNeverReplacesAFile) {
  Bytes text = zipold::SampleText(30000, 28);
  ZipMember badCrc = Member("crc.txt", 6, 6, text);
  badCrc.data[100] ^= 1;  // the CRC stored is of other bytes
  ZipMember cut = Member("cut.txt", 1, 0, text);
  cut.packed.resize(cut.packed.size() / 2);
  ZipMember garbage = Member("bad.txt", 9, 0, text);
  garbage.packed = zipold::RandomBytes(5000, 29);
  ZipMember good = Member("good.txt", 3, 0, text);
  for (const ZipMember& m : {badCrc, cut, garbage}) {
    SCOPED_TRACE(m.name);
    fs::remove_all(Host("out"));
    WriteArchive("work/D.ZIP", {m, good});
    Write("out/" + m.name, "keep me");
    RunResult r = Qx({"D.ZIP", "D:\\OUT\\", "/R"});
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
    EXPECT_EQ(Read("out/" + m.name), "keep me");
    EXPECT_EQ(Read("out/good.txt"), Text(text));
  }
}

TEST_F(OldZip, DataBeforeTheArchiveAndZip64Directories) {
  // As a self-extractor's stub: the directory's offsets do not count it.
  // ZIP64: every size and offset in the directory is in its extra field.
  std::vector<ZipMember> members = {Member("a.txt", 6, 4, zipold::SampleText(10000, 30)),
                                    Member("b.txt", 1, 0, zipold::SampleText(10000, 31))};
  for (const zipold::ZipLayout& layout : {zipold::ZipLayout{5000, false}, zipold::ZipLayout{0, true}}) {
    SCOPED_TRACE(layout.zip64 ? "zip64" : "leading data");
    fs::remove_all(Host("out"));
    WriteArchive("work/E.ZIP", members, layout);
    RunResult r = StandIn("unzip", {"-o", "E.ZIP", "-d", "D:\\OUT"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Difference(FilesIn("out"), Expected(members)), "");
  }
}

}  // namespace
