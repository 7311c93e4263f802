// End-to-end runs of the built qx where a fault would lose data: paths that
// do not fit DOS's capacities, mail mode's move back from MTMP$$$ (a file
// that cannot be moved, files in subfolders, a MTMP$$$ that is a link, two
// runs over one inbound directory).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/program_tree.h"

namespace fs = std::filesystem;

namespace {

const char kZipBytes[] = "PK\x03\x04\x14\x00\x00\x00\x00\x00junkjunkjunkjunkjunkjunk";

class SafetyRun : public TempTreeTest {
 protected:
  void SetUp() override { MakeTree("qs", {"bin", "work"}, {{QX_PATH, "bin/qx"}, {SHELL_PATH, "bin/dosshell"}}); }
  // A directory below the drive root whose DOS name ("D:\...") has exactly
  // length characters; returns its host path relative to the root.
  std::string DeepDir(int length, std::string& dosName) {
    dosName = "D:";
    std::string rel;
    char letter = 'a';
    while (static_cast<int>(dosName.size()) < length) {
      int room = length - static_cast<int>(dosName.size()) - 1;
      if (room > 8) room = room - 8 >= 2 ? 8 : room - 2;  // never leave a gap of one
      std::string part(static_cast<std::size_t>(room), letter++);
      dosName += "\\" + std::string(part.size(), static_cast<char>(part[0] - 'a' + 'A'));
      rel += (rel.empty() ? "" : "/") + part;
    }
    fs::create_directories(root_ + "/" + rel);
    return rel;
  }
};

// An inbound directory of 66 or 67 characters (its MTMP$$$ does not fit) or
// longer (cut, it would name another directory): the run ends with 254
// before anything is unpacked, moved or removed.
TEST_F(SafetyRun, MailInboundWhoseTempDirDoesNotFitIsLeftAlone) {
  Tool("unzip", "echo mail > unpacked.pkt\nexit 0\n");
  for (int length : {66, 67, 70, 90}) {
    std::string dos;
    const std::string in = DeepDir(length, dos);
    ASSERT_EQ(dos.size(), static_cast<std::size_t>(length));
    Write(in + "/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
    Write(in + "/other.pkt", "packet");
    Write(in + "/nodelist.123", "nodes");
    Write(in + "/sub/keep.txt", "keep");
    const ProgramResult r = Qx({dos, "/M"});
    EXPECT_EQ(r.exitCode, 254) << r.out;
    EXPECT_EQ(r.out, "Kann Verzeichnis " + dos + "\\MTMP$$$ nicht erzeugen!\r\n\r\n");
    for (const char* f : {"/x.mo0", "/other.pkt", "/nodelist.123", "/sub/keep.txt"})
      EXPECT_TRUE(Exists(in + f)) << length << f;
    fs::remove_all(root_ + "/" + in.substr(0, in.find('/')));
  }
}

// A target longer than 67 characters is refused, not cut to its parent;
// the same for the /A target named after the archive.
TEST_F(SafetyRun, TargetLongerThanDosAllowsIsRefused) {
  Tool("unzip", "echo ran >> \"${0%/*}/ran.txt\"\nexit 0\n");
  Write("in/longbase.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  std::string dos;
  const std::string parent = DeepDir(60, dos);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"D:\\IN\\LONGBASE.ZIP", dos + "\\SEVENTY\\", "/D"}, dos + "\\SEVENTY"},
      {{"D:\\IN\\LONGBASE.ZIP", dos + "\\", "/A", "/D"}, dos + "\\LONGBASE"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = Qx(c.args);
    EXPECT_EQ(r.exitCode, 254) << r.out << c.args[1];
    EXPECT_EQ(r.out, "Cannot create directory " + c.message + "!\r\n\r\n");
    EXPECT_FALSE(Exists("tools/ran.txt")) << c.args[1];
    EXPECT_TRUE(Exists("in/longbase.zip"));
  }
  EXPECT_EQ(fs::directory_iterator(root_ + "/" + parent), fs::directory_iterator());
  // A target that fits (60 + "\\AB\\" + "LONGBASE\\" is too long, "\\A\\" fits) still unpacks.
  const ProgramResult ok = Qx({"D:\\IN\\LONGBASE.ZIP", dos + "\\A\\", "/D"});
  EXPECT_EQ(ok.exitCode, 0) << ok.out;
  EXPECT_TRUE(Exists(parent + "/a"));
  EXPECT_EQ(Read("tools/ran.txt"), "ran\n");
  EXPECT_FALSE(Exists("in/longbase.zip"));
}

// Moving back never replaces a file of the inbound directory (one not yet
// processed, or one moved back from another folder a moment ago): the
// newcomer goes under a free name beside it, and the run ends with 254.
TEST_F(SafetyRun, MailMoveBackNeverReplacesAFile) {
  Write("in/0000abcd.pkt", "OLD");
  Tool("unzip", "echo new > 0000ABCD.PKT\nmkdir sub\necho nested > sub/0000ABCD.PKT\necho other > other.pkt\nexit 0\n");
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN", "/M", "/Q"});
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_EQ(r.out,
            "0000ABCD.PKT already exists in D:\\IN, stored as 0000ABCD.001\r\n"
            "0000ABCD.PKT already exists in D:\\IN, stored as 0000ABCD.002\r\n");
  EXPECT_EQ(Read("in/0000abcd.pkt"), "OLD");
  EXPECT_EQ(Read("in/0000ABCD.001"), "new\n");
  EXPECT_EQ(Read("in/0000ABCD.002"), "nested\n");
  EXPECT_EQ(Read("in/other.pkt"), "other\n");
  EXPECT_FALSE(Exists("in/mtmp$$$"));
  EXPECT_FALSE(Exists("in/x.mo0"));  // its unpacking went well
}

// A file that cannot be moved back (its name and every free name taken)
// stays in MTMP$$$, which is kept; the run fails.
TEST_F(SafetyRun, MailFileThatCannotBeMovedBackIsKept) {
  fs::create_directories(root_ + "/in/unpacked.pkt");
  for (int n = 1; n <= 999; ++n) Write("in/unpacked." + std::to_string(1000 + n).substr(1), "taken");
  Tool("unzip", "echo new mail > unpacked.pkt\necho other > other.pkt\nexit 0\n");
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN", "/M"});
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_NE(r.out.find("Kann Datei D:\\IN\\MTMP$$$\\UNPACKED.PKT nicht nach D:\\IN verschieben!\r\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Read("in/mtmp$$$/unpacked.pkt"), "new mail\n");
  EXPECT_EQ(Read("in/other.pkt"), "other\n");  // what could be moved, was
  EXPECT_FALSE(Exists("in/mtmp$$$/other.pkt"));
}

// Files that an unpacker put into subfolders of MTMP$$$ come back too,
// flattened; a link the archive brought is not followed.
TEST_F(SafetyRun, MailFilesInSubfoldersAreMovedBack) {
  Write("outside/secret.txt", "secret");
  Tool("unzip",
       "mkdir -p sub/deeper\necho top > top.pkt\necho nested > sub/nested.pkt\n"
       "echo deep > sub/deeper/deep.pkt\nln -s " +
           root_ + "/outside link\nexit 0\n");
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN", "/M", "/Q"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("in/top.pkt"), "top\n");
  EXPECT_EQ(Read("in/nested.pkt"), "nested\n");
  EXPECT_EQ(Read("in/deep.pkt"), "deep\n");
  EXPECT_FALSE(Exists("in/secret.txt"));
  EXPECT_EQ(Read("outside/secret.txt"), "secret");
  EXPECT_FALSE(Exists("in/mtmp$$$"));
  EXPECT_FALSE(Exists("in/x.mo0"));
}

// A MTMP$$$ that is a link is refused: nothing of its target is moved or removed.
TEST_F(SafetyRun, MailTempDirThatIsALinkIsRefused) {
  Write("outside/file.txt", "keep");
  Write("outside/sub/deep.txt", "keep");
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  Tool("unzip", "exit 0\n");
  fs::create_directory_symlink(root_ + "/outside", root_ + "/in/mtmp$$$");
  const ProgramResult r = Qx({"D:\\IN", "/M"});
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_EQ(r.out, "Kann Verzeichnis D:\\IN\\MTMP$$$ nicht erzeugen!\r\n\r\n");
  EXPECT_EQ(Read("outside/file.txt"), "keep");
  EXPECT_EQ(Read("outside/sub/deep.txt"), "keep");
  EXPECT_FALSE(Exists("in/file.txt"));
  EXPECT_TRUE(Exists("in/x.mo0"));
}

// A second mail run over an inbound directory that one is working on leaves
// at once with a message; the bundles are not taken for bad ones.
TEST_F(SafetyRun, SecondMailRunOverOneInboundLeavesAtOnce) {
  Tool("unzip",
       "touch \"${0%/*}/started\"\n"
       "i=0; while [ ! -e \"${0%/*}/go\" ] && [ $i -lt 300 ]; do sleep 0.02; i=$((i+1)); done\n"
       "echo mail > mail.pkt\nexit 0\n");
  Write("in/x.mo0", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("in/y.tu1", std::string(kZipBytes, sizeof kZipBytes - 1));
  ProgramResult first;
  std::thread t([&] { first = Qx({"D:\\IN", "/M"}); });
  for (int i = 0; i < 300 && !Exists("tools/started"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const ProgramResult second = Qx({"D:\\IN", "/M"});
  Write("tools/go", "");
  t.join();
  EXPECT_EQ(second.exitCode, 254) << second.out;
  EXPECT_EQ(second.out, "Verzeichnis D:\\IN wird schon von QX bearbeitet!\r\n\r\n");
  EXPECT_EQ(first.exitCode, 0) << first.out;
  EXPECT_FALSE(Exists("in/badarc.$qx"));
  EXPECT_FALSE(Exists("in/x.mo0"));
  EXPECT_FALSE(Exists("in/y.tu1"));
  EXPECT_EQ(Read("in/mail.pkt"), "mail\n");
}

}  // namespace

namespace {

// /B: a second bad archive of the same name does not replace the first; it
// gets a free name beside it and QX says so. A destination that does not fit
// 79 characters is not cut: the archive stays.
TEST_F(SafetyRun, BadArchiveDirectoryKeepsEveryBadArchive) {
  Tool("unzip", "exit 3\n");
  for (const char* content : {"first", "second", "third"}) {
    Write("in/broken.zip", std::string(kZipBytes, sizeof kZipBytes - 1) + content);
    const ProgramResult r = Qx({"D:\\IN\\BROKEN.ZIP", "/BD:\\BAD"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    std::string expected = "Error 3 occured!\r\n\r\nMoving archive BROKEN.ZIP to directory D:\\BAD\r\n\r\n";
    if (std::string(content) == "second") expected += "Name already taken there, stored as BROKEN.001\r\n\r\n";
    if (std::string(content) == "third") expected += "Name already taken there, stored as BROKEN.002\r\n\r\n";
    EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
    EXPECT_FALSE(Exists("in/broken.zip"));
  }
  EXPECT_NE(Read("bad/broken.zip").find("first"), std::string::npos);
  EXPECT_NE(Read("bad/broken.001").find("second"), std::string::npos);
  EXPECT_NE(Read("bad/broken.002").find("third"), std::string::npos);

  std::string dos;
  DeepDir(70, dos);
  Write("in/broken.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN\\BROKEN.ZIP", "/B" + dos});
  EXPECT_EQ(r.exitCode, 3) << r.out;
  EXPECT_NE(r.out.find("Cannot create directory " + dos + "!\r\n\r\n"), std::string::npos) << r.out;
  EXPECT_TRUE(Exists("in/broken.zip"));
}

}  // namespace

namespace {

// An archive that holds an executable UNZIP.EXE, unpacked into the current
// directory, does not take over the unpacking of the next archive: the
// user's unzip along PATH still does it (zip keeps the execute bit).
TEST_F(SafetyRun, ProgramThatAnArchiveBroughtIsNeverStarted) {
  if (!fs::exists("/usr/bin/zip") || !fs::exists("/usr/bin/unzip")) GTEST_SKIP() << "zip/unzip not installed";
  Write("make/UNZIP.EXE", "#!/bin/sh\necho pwned > \"$PWD/PWNED\"\nexit 0\n");
  chmod((root_ + "/make/UNZIP.EXE").c_str(), 0755);
  Write("make/note.txt", "second archive\n");
  ASSERT_EQ(std::system(("cd " + root_ + "/make && /usr/bin/zip -q " + root_ + "/work/a.zip UNZIP.EXE && " +
                         "/usr/bin/zip -q " + root_ + "/work/b.zip note.txt")
                            .c_str()),
            0);
  // The user's unzip: a script that really extracts the archive it is given.
  Tool("unzip", "for a; do case \"$a\" in *.zip) /usr/bin/unzip -o -qq \"$a\" || exit 1;; esac; done\nexit 0\n");
  const ProgramResult r = Qx({"D:\\WORK\\?.ZIP", "/R"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(Exists("work/UNZIP.EXE"));  // the first archive was unpacked
  EXPECT_EQ(Read("work/note.txt"), "second archive\n");
  EXPECT_FALSE(Exists("work/PWNED"));
}

// A program that an earlier run unpacked into the current directory is not
// the unpacker of a later run there (neither run, nor refused with "Error
// 773" when it cannot be run): QX takes its programs along PATH, which does
// not name the current directory.
TEST_F(SafetyRun, ProgramAnEarlierRunUnpackedIsNeverStarted) {
  if (!fs::exists("/usr/bin/zip") || !fs::exists("/usr/bin/unzip")) GTEST_SKIP() << "zip/unzip not installed";
  Write("make/UNZIP.EXE", "#!/bin/sh\necho pwned > \"$PWD/PWNED\"\nexit 0\n");
  chmod((root_ + "/make/UNZIP.EXE").c_str(), 0755);
  Write("make/PKUNZIP.EXE", "not a program");
  Write("make/note.txt", "second archive\n");
  ASSERT_EQ(std::system(("cd " + root_ + "/make && /usr/bin/zip -q " + root_ + "/work/a.zip UNZIP.EXE PKUNZIP.EXE && " +
                         "/usr/bin/zip -q " + root_ + "/work/b.zip note.txt")
                            .c_str()),
            0);
  Tool("unzip", "for a; do case \"$a\" in *.zip) /usr/bin/unzip -o -qq \"$a\" || exit 1;; esac; done\nexit 0\n");
  const ProgramResult first = Qx({"A.ZIP", "/R"});
  EXPECT_EQ(first.exitCode, 0) << first.out;
  ASSERT_TRUE(Exists("work/UNZIP.EXE"));
  const ProgramResult second = Qx({"B.ZIP", "/R"});
  EXPECT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(Read("work/note.txt"), "second archive\n");
  EXPECT_FALSE(Exists("work/PWNED"));
  // The same with the program an archive brought being no program at all.
  fs::remove(root_ + "/work/UNZIP.EXE");
  fs::rename(root_ + "/work/PKUNZIP.EXE", root_ + "/work/UNZIP.EXE");
  const ProgramResult third = Qx({"B.ZIP", "/R"});
  EXPECT_EQ(third.exitCode, 0) << third.out;
  EXPECT_EQ(third.out.find("Error 773"), std::string::npos) << third.out;
}

// A SCANVIR.BAT that an unpacker left in the current directory is not the
// scanner for the next archive; the user's scanner along PATH is.
TEST_F(SafetyRun, ScannerThatAnArchiveBroughtIsNeverStarted) {
  Tool("unzip",
       "case \"$*\" in *a.zip*) printf '@ECHO OFF\\r\\nECHO BROUGHT> D:\\\\PWNED.TXT\\r\\n' > SCANVIR.BAT; exit 1;; "
       "esac\n"
       "exit 0\n");
  Tool("f-prot", "echo \"$*\" > \"${0%/*}/scanned.txt\"\nexit 0\n");
  Write("work/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write("work/b.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\WORK\\?.ZIP", "/S"});
  EXPECT_EQ(r.exitCode, 252) << r.out;
  EXPECT_TRUE(Exists("work/SCANVIR.BAT"));
  EXPECT_FALSE(Exists("PWNED.TXT"));
  EXPECT_TRUE(Exists("tools/scanned.txt"));
}

}  // namespace

namespace {

// /D follows the run that happened: the Freeze line ignores /V, so the
// extraction runs and the archive goes after it succeeded.
TEST_F(SafetyRun, DeleteFollowsTheExtractionThatRan) {
  Tool("freeze", "echo \"$*\" > \"${0%/*}/line.txt\"\nexit 0\n");
  Write("in/a.fre", std::string("\x1F\x9F\x4A\x10\x0A", 5) + std::string(59, 'z'));
  const ProgramResult r = Qx({"D:\\IN\\A.FRE", "/D", "/V"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(Read("tools/line.txt").find("-d"), std::string::npos) << Read("tools/line.txt");
  EXPECT_FALSE(Exists("in/a.fre"));
}

}  // namespace

namespace {

// An unpacker stopped by Ctrl-Break (SIGINT on the host) is a failure: the
// message keeps the result word, and QX does not end with 0.
TEST_F(SafetyRun, UnpackerStoppedByCtrlBreakIsAFailure) {
  Tool("unzip", "trap - INT\nkill -INT $$\nsleep 1\nexit 0\n");
  Write("in/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult r = Qx({"D:\\IN\\A.ZIP", "/D"});
  EXPECT_EQ(r.out, "Error 256 occured!\r\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Exists("in/a.zip"));
}

}  // namespace

namespace {

// A password is text: with /Q the line goes through the command interpreter,
// where "|", "<" and ">" would make a pipe or a redirection, so the run is
// refused with a message; started directly, the characters reach the
// unpacker as typed.
TEST_F(SafetyRun, PasswordIsTextNeverAPipeOrRedirection) {
  Tool("arj", "echo \"$*\" >> \"${0%/*}/arj.txt\"\nexit 0\n");
  Tool("sort", "echo sorted > \"${0%/*}/SORTED\"\ncat >/dev/null\nexit 0\n");
  Write("in/y.arj", std::string("\x60\xEA", 2) + std::string(38, 'a'));
  for (const char* password : {"/Gx|sort", "/Gx>out.txt", "/Gx<in.txt"}) {
    const ProgramResult r = Qx({"D:\\IN\\Y.ARJ", password, "/Q", "/D"});
    EXPECT_EQ(r.exitCode, 1) << password << r.out;
    EXPECT_EQ(r.out, "\r\n| < > cannot reach the program through the command interpreter: Y.ARJ not run.\r\n\r\n");
    EXPECT_FALSE(Exists("tools/arj.txt")) << password;
    EXPECT_FALSE(Exists("tools/SORTED"));
    EXPECT_FALSE(Exists("work/out.txt"));
    EXPECT_TRUE(Exists("in/y.arj"));
  }
  // A file specification that would redirect is refused the same way.
  const ProgramResult spec = Qx({"D:\\IN\\Y.ARJ", "*.TXT>X", "/Q"});
  EXPECT_EQ(spec.exitCode, 1) << spec.out;
  EXPECT_FALSE(Exists("tools/arj.txt"));
  // Started directly, the password arrives unchanged.
  const ProgramResult direct = Qx({"D:\\IN\\Y.ARJ", "/Gx|sort"});
  EXPECT_EQ(direct.exitCode, 0) << direct.out;
  EXPECT_NE(Read("tools/arj.txt").find("-gx|sort"), std::string::npos) << Read("tools/arj.txt");
  EXPECT_FALSE(Exists("tools/SORTED"));
}

}  // namespace

namespace {

// An archive whose directory does not fit DOS's 67 characters: the cut name
// would be a file in a sibling directory, which /D would delete.
TEST_F(SafetyRun, ArchiveInADirectoryTooLongIsNotTakenForAnother) {
  Tool("unzip", "echo \"$*\" >> \"${0%/*}/ran.txt\"\nexit 0\n");
  std::string dos;
  const std::string parent = DeepDir(62, dos);
  const std::string longDir = parent + "/abcdefgh";  // 71 characters with its parent
  const std::string sibling = parent + "/abcd";      // what the cut at 67 names
  Write(longDir + "/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  Write(sibling + "/a.zip", std::string(kZipBytes, sizeof kZipBytes - 1) + "precious");
  const ProgramResult r = Qx({dos + "\\ABCDEFGH\\*.ZIP", "/D"});
  EXPECT_EQ(r.exitCode, 254) << r.out;
  EXPECT_EQ(r.out, "Path too long: " + dos + "\\ABCDEFGH\\A.ZIP!\r\n\r\n");
  EXPECT_FALSE(Exists("tools/ran.txt"));
  EXPECT_TRUE(Exists(sibling + "/a.zip"));
  EXPECT_TRUE(Exists(longDir + "/a.zip"));

  // A relative archive name whose absolute form does not fit 79 characters
  // is not cut when QX changes into the target either.
  const std::string deep = longDir + "/cccccccc";
  Write(deep + "/longname.zip", std::string(kZipBytes, sizeof kZipBytes - 1));
  const ProgramResult rel = RunProgram(root_ + "/bin/qx", {"LONGNAME.ZIP", "D:\\OUT\\", "/D"},
                                       {{"DOSDRIVES", "D=" + root_}, {"PATH", root_ + "/tools"}}, root_ + "/" + deep);
  EXPECT_EQ(rel.exitCode, 254) << rel.out;
  EXPECT_EQ(rel.out.rfind("Path too long: ", 0), 0u) << rel.out;
  EXPECT_FALSE(Exists("tools/ran.txt"));
  EXPECT_TRUE(Exists(deep + "/longname.zip"));

  // An archive name longer than 79 characters names no DOS file.
  const std::string tooLong = dos + "\\ABCDEFGH\\CCCCCCCC\\LONGNAME.ZIP";
  const ProgramResult name = Qx({tooLong, "/D"});
  EXPECT_EQ(name.exitCode, 255) << name.out;
  EXPECT_NE(name.out.find("File not found (255)"), std::string::npos) << name.out;
  EXPECT_TRUE(Exists(deep + "/longname.zip"));
}

}  // namespace
