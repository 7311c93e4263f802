// Hostile and damaged archives, run as a user would: the program must end,
// tell failure from success in its exit code, leave nothing half-written and
// keep every output inside the destination. Each test runs under the test
// runner's time limit, so a hang fails it instead of stopping the suite.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "e2e_support.h"
#include "live_devex.h"

namespace vextest {
namespace {

using HostileArchive = DevexTree;

// Entries of a host directory (".", ".." left out).
int EntriesIn(const std::string& dir) {
  int n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
    closedir(d);
  }
  return n;
}

RunOptions Keys(const std::string& keys) {
  RunOptions o;
  o.keys = keys;
  return o;
}

bool Echoing(int terminal) {
  struct termios t;
  return tcgetattr(terminal, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
}

// A lone ESC in the main comment (not followed by "[") once kept the
// comment display from advancing: x and e spun for good.
TEST_F(HostileArchive, LoneEscInCommentDoesNotHang) {
  vexwriter::ArchiveOptions options;
  options.comment = "Hello\x1bWorld";
  Build("ESC.VEX", {FileEntry("A.TXT", "alpha")}, options);
  for (std::string command : {"x", "e"}) {
    RunResult r = Run({command, "ESC", "OUT" + command});
    EXPECT_EQ(r.exitCode, 0) << command << r.output;
    EXPECT_NE(r.output.find("\n\nMain comment\n\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("A.TXT          CRC OK"), std::string::npos) << r.output;
    EXPECT_EQ(Read("out" + command + "/a.txt"), "alpha");
  }
}

// Damage is reported in the exit code (2) while every message stays and
// every file that can be extracted still is.
TEST_F(HostileArchive, DamageEndsWithExitCodeTwo) {
  const std::string first = SampleText(3000, 3);
  const std::string second = "SECOND-FILE-CONTENTS-" + SampleText(2000, 4);
  struct Case {
    const char* what;
    const char* command;
    void (*damage)(std::string& archive, const std::string& second);
    const char* message;  // must appear in the output
    bool firstExtracted;
  } cases[] = {
      // clang-format off
      {"data cut short (x)", "x", [](std::string& a, const std::string&) { a.resize(a.size() - 10); },
       "B.TXT          CRC-check error", true},
      {"data cut short (t)", "t", [](std::string& a, const std::string&) { a.resize(a.size() - 10); },
       "B.TXT          CRC-check error", false},
      {"data cut short (l)", "l", [](std::string& a, const std::string&) { a.resize(a.size() - 10); },
       "A.TXT", false},
      {"flipped data byte", "x",
       [](std::string& a, const std::string& s) { a[a.find(s) + 5] ^= 0x20; },
       "B.TXT          CRC-check error", true},
      {"broken header", "x",
       [](std::string& a, const std::string& s) { a[a.find(s) - 3] ^= 0x01; },  // in B.TXT's name
       "\nError: archive is broken", true},
      {"ends inside a header", "x",
       [](std::string& a, const std::string& s) { a.resize(a.find(s) - 20); },
       "A.TXT          CRC OK", true},
      // clang-format on
  };
  for (const Case& c : cases) {
    SetUp();
    Build("D.VEX", {FileEntry("A.TXT", first), FileEntry("B.TXT", second, 0)});
    std::string archive = Read("D.VEX");
    c.damage(archive, second);
    Put("D.VEX", archive);
    RunResult r = Run({c.command, "D", "OUT"});
    EXPECT_EQ(r.exitCode, 2) << c.what << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << r.output;
    EXPECT_EQ(r.output.find("Error occurred"), std::string::npos) << c.what << r.output;
    if (c.firstExtracted) {
      EXPECT_EQ(Read("out/a.txt"), first) << c.what;
    }
    TearDown();
  }
  SetUp();
}

// A higher code set later in the run wins over the damage seen before it;
// an undamaged archive still ends with 0.
TEST_F(HostileArchive, HigherCodesWinOverDamage) {
  auto bad = FileEntry("BAD.TXT", "contents");
  bad.crcOverride = 0x01020304;
  Build("H.VEX", {bad, FileEntry("OLD.TXT", "new")});
  Put("OLD.TXT", "old");
  RunOptions cancel;
  cancel.keys = "c";
  RunResult r = Run({"x", "H"}, cancel);
  EXPECT_EQ(r.exitCode, 255) << r.output;
  EXPECT_NE(r.output.find("BAD.TXT          CRC-check error"), std::string::npos) << r.output;
  Build("G.VEX", {FileEntry("GOOD.TXT", "fine")});
  EXPECT_EQ(Run({"t", "G"}).exitCode, 0);
}

// Stored names that cannot be used as given. A name that reduces to nothing
// is skipped with a message (it once asked to replace the destination
// directory itself); one too long for the 260-byte path is refused instead
// of being cut to another name; trailing blanks go, as the host drops them.
// Both refusals end with exit code 2; the other entries are extracted.
TEST_F(HostileArchive, UnusableNamesAreSkippedWithAMessage) {
  const std::string longName = std::string(120, 'L') + "\\" + std::string(120, 'M') + "\\LONG.TXT";
  Build("N.VEX", {FileEntry("..\\", "nothing"), FileEntry("C:\\..\\ .", "nothing either"), FileEntry(longName, "long"),
                  FileEntry("TRAIL ", "trailing blank"), FileEntry("DIR. \\INNER.TXT ", "inner"),
                  FileEntry("GOOD.TXT", "good")});
  ASSERT_EQ(mkdir(Path("OUT").c_str(), 0755), 0);
  RunResult r = Run({"x", "N", "OUT"}, Keys("yyyyyy"));
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_EQ(Count(r.output, "\n Skipped, no file name in the stored name: "), 2) << r.output;
  EXPECT_NE(r.output.find("\n Skipped, name too long: "), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("File exists"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Could not create"), std::string::npos) << r.output;
  struct stat st;
  ASSERT_EQ(stat(Path("OUT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));  // still the directory
  EXPECT_EQ(Read("OUT/TRAIL"), "trailing blank");
  EXPECT_EQ(Read("OUT/DIR/INNER.TXT"), "inner");
  EXPECT_EQ(Read("OUT/GOOD.TXT"), "good");
  EXPECT_EQ(EntriesIn(Path("OUT")), 3) << "no stray file";  // TRAIL, DIR, GOOD.TXT
  EXPECT_EQ(Count(r.output, "CRC OK"), 3) << r.output;
}

// A file that cannot be created (a name DOS does not allow, a non-empty
// directory in its place) is a failure: exit code 7, the other files still
// extracted.
TEST_F(HostileArchive, FilesThatCannotBeCreatedEndWithExitCodeSeven) {
  Build("C.VEX", {FileEntry("A<B.TXT", "lt"), FileEntry("Q?.TXT", "question"), FileEntry("P|E.TXT", "pipe"),
                  FileEntry("C\x01.TXT", "control"), FileEntry("BUSY", "file"), FileEntry("GOOD.TXT", "good")});
  ASSERT_EQ(mkdir(Path("OUT").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Path("OUT/BUSY").c_str(), 0755), 0);
  Put("OUT/BUSY/INSIDE.TXT", "inside");
  RunResult r = Run({"x", "C", "OUT"}, Keys("y"));
  EXPECT_EQ(r.exitCode, 7) << r.output;
  EXPECT_EQ(Count(r.output, "\n Could not create destination file: "), 4) << r.output;
  EXPECT_NE(r.output.find("\n Could not delete file or directory. Access denied.\n"), std::string::npos) << r.output;
  EXPECT_EQ(Read("OUT/GOOD.TXT"), "good");
  EXPECT_EQ(Read("OUT/BUSY/INSIDE.TXT"), "inside");
  EXPECT_EQ(EntriesIn(Path("OUT")), 2) << r.output;  // BUSY, GOOD.TXT
}

// A failed extraction never costs the file it was to replace: the new data
// goes to a temporary name and replaces the old file only when whole and
// right (CRC error, full disk, wrong password). A new file keeps what was
// decoded after a CRC error, but not the garbage of a wrong password; no
// temporary file is left either way.
TEST_F(HostileArchive, FailedFilesNeverReplaceOrLeaveGarbage) {
  auto bad = FileEntry("F.TXT", "corrupt contents");
  bad.crcOverride = 0x01020304;
  struct Case {
    const char* what;
    vexwriter::Entry entry;
    std::string keys;
    long sizeLimit;
    bool old;  // an old F.TXT is there
    int exitCode;
    const char* message;
    const char* afterwards;  // F.TXT's content, or nullptr for no file
  } cases[] = {
      {"CRC error, old file", bad, "a", 0, true, 2, "CRC-check error", "old"},
      {"CRC error, new file", bad, "", 0, false, 2, "CRC-check error", "corrupt contents"},
      {"disk full, old file", FileEntry("F.TXT", RandomBytes(200000, 5), 0), "a", 100000, true, 7, "\nWrite error",
       "old"},
      {"wrong password, old file", Secret("F.TXT", SampleText(3000), "right"), "wrong\ra", 0, true, 2,
       "CRC-check error", "old"},
      {"wrong password, new file", Secret("F.TXT", SampleText(3000), "right"), "wrong\r", 0, false, 2,
       "CRC-check error", nullptr},
      {"right data replaces", FileEntry("F.TXT", "new"), "a", 0, true, 0, "CRC OK", "new"},
  };
  for (const Case& c : cases) {
    SetUp();
    Build("R.VEX", {c.entry});
    ASSERT_EQ(mkdir(Path("OUT").c_str(), 0755), 0);
    if (c.old) Put("OUT/F.TXT", "old");
    RunOptions options = Keys(c.keys);
    options.fileSizeLimit = c.sizeLimit;
    RunResult r = Run({"x", "R", "OUT"}, options);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << r.output;
    if (c.afterwards) {
      EXPECT_EQ(Read("OUT/F.TXT"), c.afterwards) << c.what;
    } else {
      EXPECT_FALSE(Exists("OUT/F.TXT")) << c.what;
    }
    EXPECT_EQ(EntriesIn(Path("OUT")), c.afterwards ? 1 : 0) << c.what << " no temporary file left";
    TearDown();
  }
  SetUp();
}

// A kill while an existing file is being replaced leaves the old file as it
// was and no temporary file beside it.
TEST_F(HostileArchive, KillWhileReplacingKeepsTheOldFile) {
  vexwriter::ArchiveOptions options;
  options.volumeSize = 100000;
  Build("S.VEX", {FileEntry("BIG.BIN", RandomBytes(300000, 5), 0)}, options);
  ASSERT_EQ(mkdir(Path("OUT").c_str(), 0755), 0);
  Put("OUT/BIG.BIN", "old");
  LiveDevex d;
  ASSERT_TRUE(d.Start(tree_, {"x", "S", "OUT"}, false));
  ASSERT_TRUE(d.WaitFor("Overwrite existing file?")) << d.seen;
  d.Type("a");
  ASSERT_TRUE(d.WaitFor("Ready to process")) << d.seen;
  kill(d.pid, SIGTERM);
  const int status = d.Wait();
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(Read("OUT/BIG.BIN"), "old");
  EXPECT_EQ(EntriesIn(Path("OUT")), 1) << "no temporary file left";
}

// A destination too long for its 260-byte buffer is refused, not cut to
// another directory.
TEST_F(HostileArchive, DestinationTooLongIsRefused) {
  Build("A.VEX", {FileEntry("A.TXT", "a")});
  std::string deep = "D:\\" + std::string(130, 'P') + "\\" + std::string(130, 'Q');
  RunResult r = Run({"x", "A", deep});
  EXPECT_EQ(r.exitCode, 8) << r.output;
  EXPECT_NE(r.output.find("\nDestination too long: " + deep), std::string::npos) << r.output;
  EXPECT_EQ(EntriesIn(tree_), 1) << r.output;  // only the archive
}

// Host symbolic links already in the destination are never written
// through: not a linked directory, nor a link in the file's own place
// (dangling or not). The link is reported and the entry skipped.
TEST_F(HostileArchive, LinksInTheDestinationAreNotWrittenThrough) {
  ASSERT_EQ(mkdir(Path("OUT").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Path("ELSEWHERE").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../ELSEWHERE", Path("OUT/DOCS").c_str()), 0);
  ASSERT_EQ(symlink("../VICTIM.TXT", Path("OUT/GONE.TXT").c_str()), 0);
  Put("TARGET.TXT", "keep me");
  ASSERT_EQ(symlink("../TARGET.TXT", Path("OUT/FILE.TXT").c_str()), 0);
  vexwriter::Entry dir;
  dir.name = "DOCS";
  dir.directory = true;
  dir.attributes = 0x11;  // read-only directory: not to be set through the link
  Build("L.VEX", {dir, FileEntry("DOCS\\README.TXT", "through"), FileEntry("GONE.TXT", "dangling"),
                  FileEntry("FILE.TXT", "replaced?"), FileEntry("OK.TXT", "fine")});
  RunResult r = Run({"x", "L", "OUT"}, Keys("yyyy"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Count(r.output, "\n Not written through a link: "), 4) << r.output;
  EXPECT_EQ(EntriesIn(Path("ELSEWHERE")), 0);
  struct stat st;
  ASSERT_EQ(stat(Path("ELSEWHERE").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  EXPECT_FALSE(Exists("VICTIM.TXT"));
  EXPECT_EQ(Read("TARGET.TXT"), "keep me");
  EXPECT_EQ(Read("OUT/OK.TXT"), "fine");
}

// A signal that ends devex from outside (a timeout, a closed terminal, a
// quit key) while a file is half written: the partial file is deleted, the
// terminal is given back, the session directory is gone, and devex ends by
// that signal (128 + the signal to a shell or a DOS parent); nothing is left
// in TMPDIR (devex makes a session file only to start a child). devex is
// caught at the next-volume question, with the first part of the file
// written and the output file open.
TEST_F(HostileArchive, KillSignalsRemoveThePartialFile) {
  vexwriter::ArchiveOptions options;
  options.volumeSize = 100000;
  const struct {
    const char* what;
    bool terminal;
    int sig;  // 0: hang up by closing the terminal
  } cases[] = {
      {"SIGTERM", false, SIGTERM},  {"SIGHUP", false, SIGHUP},
      {"SIGQUIT", false, SIGQUIT},  {"SIGTERM on a terminal", true, SIGTERM},
      {"terminal closed", true, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    Build("S.VEX", {FileEntry("BIG.BIN", RandomBytes(300000, 5), 0)}, options);
    LiveDevex d;
    ASSERT_TRUE(d.Start(tree_, {"x", "S", "OUT"}, c.terminal)) << c.what;
    ASSERT_TRUE(d.WaitFor("Ready to process")) << c.what << d.seen;
    struct stat st;
    ASSERT_EQ(stat(HostPath("out/big.bin").c_str(), &st), 0) << c.what;
    EXPECT_GE(st.st_size, 65536) << c.what;
    if (c.terminal && c.sig) {
      EXPECT_FALSE(Echoing(d.input)) << c.what;  // raw keys while it asks
    }
    if (c.sig) {
      kill(d.pid, c.sig);
    } else {
      d.Close();
    }
    int status = d.Wait();
    EXPECT_TRUE(WIFSIGNALED(status)) << c.what << " " << status;
    if (c.sig) {
      EXPECT_EQ(WTERMSIG(status), c.sig) << c.what;
    }
    if (c.terminal && c.sig) {
      EXPECT_TRUE(Echoing(d.input)) << c.what;
    }
    EXPECT_FALSE(Exists("out/big.bin")) << c.what;
    EXPECT_EQ(EntriesIn(Path("tmp")), 0) << c.what;  // no session file left behind
    TearDown();
  }
  SetUp();
}

}  // namespace
}  // namespace vextest
