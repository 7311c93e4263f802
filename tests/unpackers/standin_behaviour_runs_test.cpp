// What every personality does beyond the plain runs: passwords, hostile
// members and links in the target, damaged members next to existing files,
// file specifications, and the answers for lines it cannot carry out.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <filesystem>

#include "tests/unpackers/standin_tree.h"

namespace {

namespace fs = std::filesystem;

class StandinExtraction : public StandInTree {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
  }
  void ZipSample(const std::vector<std::string>& options = {}) {
    std::vector<std::string> argv{"zip", "-qr", "-X"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"../work/A.ZIP", "a.txt", "sub"});
    ASSERT_TRUE(Tool(argv));
  }
  void UsePkunzip() { Write("bin/QX.CFG", "ZIPU1=PKUNZIP.EXE\r\n"); }
};

TEST_F(StandinExtraction, PasswordsTraditionalAndAesThroughPkunzip) {
  ZipSample({"-P", "Secret"});
  ASSERT_TRUE(Tool({"7z", "a", "-tzip", "-pSecret", "-mem=AES256", "../work/B.ZIP", "a.txt", "sub"}));
  UsePkunzip();
  for (const char* archive : {"A.ZIP", "B.ZIP"}) {
    SCOPED_TRACE(archive);
    fs::remove_all(Host("out"));
    RunResult wrong = Qx({archive, "D:\\OUT\\", "/Gsecret"});
    EXPECT_EQ(wrong.exitCode, 82) << wrong.out;
    EXPECT_NE(wrong.out.find("wrong password"), std::string::npos) << wrong.out;
    EXPECT_TRUE(FilesIn("out").empty());
    RunResult none = Qx({archive, "D:\\OUT\\"});
    EXPECT_EQ(none.exitCode, 82) << none.out;
    EXPECT_NE(none.out.find("needs a password"), std::string::npos) << none.out;
    RunResult right = Qx({archive, "D:\\OUT\\", "/GSecret"});
    EXPECT_EQ(right.exitCode, 0) << right.out;
    EXPECT_EQ(FilesIn("out"), SampleFiles());
  }
}

// UNZIP's line carries no password: with /G QX takes PKUNZIP.EXE, whose
// line does, with nothing configured; a wrong password still fails.
TEST_F(StandinExtraction, PasswordRunsTakeTheProgramWhoseLineCarriesIt) {
  ZipSample({"-P", "Secret"});
  RunResult wrong = Qx({"A.ZIP", "D:\\OUT\\", "/GWrong", "/D"});
  EXPECT_NE(wrong.exitCode, 0) << wrong.out;
  EXPECT_TRUE(Exists("work/A.ZIP"));
  RunResult r = Qx({"A.ZIP", "D:\\OUT\\", "/GSecret", "/R", "/D"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_FALSE(Exists("work/A.ZIP"));
  EXPECT_EQ(FilesIn("out"), SampleFiles());
}

TEST_F(StandinExtraction, HostileMembersStayInsideTheTarget) {
  Write("src/deep/x.txt", "inside");
  fs::create_symlink("/etc/passwd", Host("src/deep/link"));
  ASSERT_TRUE(Tool({"tar", "cPf", "../../work/E.TAR", "../a.txt", Host("src/sub/b.dat"), "link", "x.txt"}, "src/deep"));
  RunResult r = Qx({"E.TAR", "D:\\OUT\\", "/R"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("(unsafe name)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(a link)"), std::string::npos) << r.out;
  // The absolute name lands below the target, ".." nowhere, the link not at all.
  std::string absolute = Host("src/sub/b.dat").substr(1);
  EXPECT_EQ(FilesIn("out"),
            (std::map<std::string, std::string>{{absolute, SampleFiles().at("sub/b.dat")}, {"x.txt", "inside"}}));
  EXPECT_FALSE(fs::is_symlink(Host("out/link")));
  EXPECT_EQ(Read("a.txt"), "");
}

TEST_F(StandinExtraction, NothingIsWrittenThroughALinkInTheTarget) {
  ASSERT_TRUE(Tool({"tar", "cf", "../work/A.TAR", "a.txt", "sub"}));
  fs::create_directories(Host("elsewhere"));
  Write("elsewhere/a.txt", "theirs");
  fs::create_directories(Host("out"));
  fs::create_directory_symlink(Host("elsewhere"), Host("out/sub"));
  fs::create_symlink(Host("elsewhere/a.txt"), Host("out/a.txt"));
  RunResult r = Qx({"A.TAR", "D:\\OUT\\", "/R"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("stands there"), std::string::npos) << r.out;
  EXPECT_EQ(FilesIn("elsewhere"), (std::map<std::string, std::string>{{"a.txt", "theirs"}}));
  EXPECT_TRUE(fs::is_symlink(Host("out/a.txt")));
}

// A directory the host refuses (a read-only file system mounted on the
// target, skipped where mounting is not allowed) is said to be refused, not
// blamed on something standing in its way.
TEST_F(StandinExtraction, ADirectoryThatCannotBeMadeIsSaidSo) {
  ASSERT_TRUE(Tool({"tar", "cf", "../work/A.TAR", "sub"}));
  const std::string target = Host("out");
  fs::create_directories(target);
  if (mount("tmpfs", target.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
    GTEST_SKIP() << "cannot mount a read-only file system here";
  struct Unmount {
    std::string dir;
    ~Unmount() { umount(dir.c_str()); }
  } unmount{target};
  RunResult r = Qx({"A.TAR", "D:\\OUT\\"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("Skipping: sub\\  (cannot create the directory)"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("stands there"), std::string::npos) << r.out;
}

// A member of the archive's own name, unpacked beside the archive, is not
// written over it, so /D after that run keeps the archive.
TEST_F(StandinExtraction, TheArchiveIsNeverWrittenOverByAMember) {
  const struct {
    const char* archive;
    std::vector<std::string> tool;
  } kCases[] = {{"A.ZIP", {"zip", "-q", "../work/A.ZIP", "A.ZIP", "a.txt"}},
                {"A.ARJ", {"arj", "a", "-y", "../work/A.ARJ", "A.ARJ", "a.txt"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    Write(std::string("src/") + c.archive, "the member");
    ASSERT_TRUE(Tool(c.tool));
    const std::string archive = Read(std::string("work/") + c.archive);
    RunResult r = Qx({c.archive, "/R", "/D"});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("(the archive itself)"), std::string::npos) << r.out;
    EXPECT_EQ(Read(std::string("work/") + c.archive), archive);
    EXPECT_EQ(Read("work/a.txt"), SampleFiles().at("a.txt"));
  }
}

TEST_F(StandinExtraction, ADamagedMemberNeverReplacesAnExistingFile) {
  ZipSample();
  std::string bytes = Read("work/A.ZIP");
  std::size_t at = bytes.find("sub/Long Name.txt") + 40;  // inside that member's packed data
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  Write("work/A.ZIP", bytes);
  Write("out/sub/Long Name.txt", "precious");
  RunResult r = Qx({"A.ZIP", "D:\\OUT\\", "/R"});
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_EQ(Read("out/sub/Long Name.txt"), "precious");
  EXPECT_EQ(Read("out/a.txt"), SampleFiles().at("a.txt"));
  EXPECT_EQ(FilesIn("out").size(), 3u);  // no temporary file left behind
}

TEST_F(StandinExtraction, AReadOnlyFileIsNeverReplaced) {
  ZipSample();
  Write("out/a.txt", "mine, read-only");
  fs::permissions(Host("out/a.txt"), fs::perms::owner_read | fs::perms::group_read);
  RunResult r = Qx({"A.ZIP", "D:\\OUT\\", "/R"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_NE(r.out.find("(read-only)"), std::string::npos) << r.out;
  EXPECT_EQ(Read("out/a.txt"), "mine, read-only");
  EXPECT_EQ(FilesIn("out").size(), 3u);  // the other members, and nothing left over
}

TEST_F(StandinExtraction, FileSpecificationsPickMembers) {
  ZipSample();
  RunResult r = Qx({"A.ZIP", "*.DAT", "LONG*.*", "D:\\OUT\\"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"),
            (std::map<std::string, std::string>{{"sub/Long Name.txt", SampleFiles().at("sub/Long Name.txt")},
                                                {"sub/b.dat", SampleFiles().at("sub/b.dat")}}));
  RunResult none = Qx({"A.ZIP", "*.DOC", "D:\\NONE\\"});
  EXPECT_EQ(none.exitCode, 11) << none.out;
  EXPECT_NE(none.out.find("No files matching"), std::string::npos) << none.out;
  // UNZIP's exclusions, as a user types them.
  RunResult excluded = StandIn("unzip", {"A.ZIP", "-x", "*.TXT", "-d", "D:\\EXCL"});
  EXPECT_EQ(excluded.exitCode, 0) << excluded.out;
  EXPECT_EQ(FilesIn("excl"), (std::map<std::string, std::string>{{"sub/b.dat", SampleFiles().at("sub/b.dat")}}));
  RunResult all = StandIn("unzip", {"A.ZIP", "-x", "*.*", "-d", "D:\\ALL"});
  EXPECT_EQ(all.exitCode, 11) << all.out;
  EXPECT_NE(all.out.find("No files matching"), std::string::npos) << all.out;
}

TEST_F(StandinExtraction, AnswersForLinesItCannotCarryOut) {
  ZipSample();
  RunResult missing = StandIn("unzip", {"-t", "NOSUCH.ZIP"});
  EXPECT_EQ(missing.exitCode, 9) << missing.out;
  EXPECT_NE(missing.out.find("Cannot open NOSUCH.ZIP"), std::string::npos) << missing.out;
  RunResult completed = StandIn("unzip", {"-t", "A"});
  EXPECT_EQ(completed.exitCode, 0) << completed.out;
  RunResult bad = StandIn("rar", {"a", "X.RAR", "file"});
  EXPECT_EQ(bad.exitCode, 7) << bad.out;
  EXPECT_NE(bad.out.find("unknown command a"), std::string::npos) << bad.out;
  Write("work/NOT.RAR", "plain text, no archive");
  RunResult notRar = StandIn("unrar", {"t", "NOT.RAR"});
  EXPECT_EQ(notRar.exitCode, 2) << notRar.out;
  EXPECT_NE(notRar.out.find("is not a RAR archive"), std::string::npos) << notRar.out;
  fs::copy_file(Host("lib/quexor/standin"), Host("work/other"));
  RunResult nameless = StandIn("../../../work/other", {"x"});
  EXPECT_EQ(nameless.exitCode, 1);
  EXPECT_NE(nameless.out.find("UNZIP.EXE"), std::string::npos) << nameless.out;
}

}  // namespace

namespace {

// Stored names keep their spelling on the host where code page 437 has
// their characters; a drive without long names gets 8.3 names.
TEST_F(StandinExtraction, StoredNamesOnTheHost) {
  Write("src/names/m\xC3\xA4rz.txt", "umlaut");            // märz.txt
  Write("src/names/\xE6\x97\xA5\xE6\x9C\xAC.txt", "cjk");  // no CP437 form
  ASSERT_TRUE(Tool({"zip", "-qr", "-X", "../../work/N.ZIP", "."}, "src/names"));
  ASSERT_TRUE(Tool({"tar", "cf", "../../work/N.TAR", "."}, "src/names"));
  for (const char* archive : {"N.ZIP", "N.TAR"}) {
    SCOPED_TRACE(archive);
    fs::remove_all(Host("out"));
    RunResult r = Qx({archive, "D:\\OUT\\"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(FilesIn("out"), (std::map<std::string, std::string>{{"m\xC3\xA4rz.txt", "umlaut"}, {"__.txt", "cjk"}}));
  }
  ZipSample();
  fs::create_directories(Host("fat"));
  RunResult fat = Qx({"A.ZIP", "E:\\X\\"}, {{"DOSDRIVES", "D=" + root_ + ";E=" + Host("fat") + ",nolfn"}});
  EXPECT_EQ(fat.exitCode, 0) << fat.out;
  EXPECT_EQ(FilesIn("fat/x"),
            (std::map<std::string, std::string>{{"a.txt", SampleFiles().at("a.txt")},
                                                {"sub/b.dat", SampleFiles().at("sub/b.dat")},
                                                {"sub/longname.txt", SampleFiles().at("sub/Long Name.txt")}}));
}

}  // namespace

namespace {

TEST_F(StandinExtraction, AHardLinkInATarBecomesACopyOfItsFile) {
  Write("src/h/orig.txt", "one file, two names");
  fs::create_hard_link(Host("src/h/orig.txt"), Host("src/h/second.txt"));
  ASSERT_TRUE(Tool({"tar", "cf", "../../work/H.TAR", "orig.txt", "second.txt"}, "src/h"));
  RunResult r = Qx({"H.TAR", "D:\\OUT\\"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"), (std::map<std::string, std::string>{{"orig.txt", "one file, two names"},
                                                                {"second.txt", "one file, two names"}}));
  EXPECT_EQ(fs::hard_link_count(Host("out/second.txt")), 1u);
}

}  // namespace
