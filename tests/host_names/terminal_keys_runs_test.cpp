// Keys come from the keyboard, which is the terminal: DEVEX on a
// pseudo-terminal that is its controlling terminal, with standard input a
// pipe holding other text (as in "ls | while read f; do devex ...; done").
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/program_run.h"

#include "e2e_support.h"

namespace vextest {
namespace {

struct TerminalRun {
  pid_t pid = -1;
  int master = -1;
  int pipeWrite = -1;  // the other end of devex's standard input
  int pipeRead = -1;   // kept to see what devex left unread
  std::string output;
  int exitCode = -1;

  // Starts devex in tree with standard input a pipe holding stdinText.
  bool Start(const std::string& tree, const std::vector<std::string>& args, const std::string& stdinText,
             const char* doskeys = nullptr) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    std::string slave = ptsname(master);
    int p[2];
    if (pipe(p) != 0) return false;
    pipeRead = p[0];
    pipeWrite = p[1];
    if (write(pipeWrite, stdinText.data(), stdinText.size()) != static_cast<ssize_t>(stdinText.size())) return false;
    testsupport::ProgramRun run;
    run.program = DEVEX_PATH;
    run.args = args;
    run.dieWithTest = true;
    run.ownSession = true;
    run.terminal = slave;  // the controlling terminal
    run.inFd = pipeRead;
    run.closeInChild = {master, pipeWrite};
    run.dir = tree;
    run.unset = {"DOSKEYSPID", "DOSMACHINE", "DOSTAIL"};
    run.set = {"DOSDRIVES=D=" + tree};
    if (doskeys) run.set.push_back(std::string("DOSKEYS=") + doskeys);
    else run.unset.push_back("DOSKEYS");
    pid = testsupport::Start(run);
    return pid > 0;
  }
  // Reads the terminal until text shows (or 10 s pass).
  bool WaitFor(const std::string& text) {
    for (int waited = 0; waited < 100 && output.find(text) == std::string::npos;) {
      pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<std::size_t>(n));
      } else {
        ++waited;
      }
    }
    return output.find(text) != std::string::npos;
  }
  void Type(const std::string& keys) { (void)!write(master, keys.data(), keys.size()); }
  int Finish() {
    WaitFor("\x01never");  // drain until the program has gone
    int status = 0;
    waitpid(pid, &status, 0);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    return exitCode;
  }
  // What devex left in its standard input.
  std::string Unread() {
    close(pipeWrite);
    pipeWrite = -1;
    std::string rest;
    char buf[256];
    ssize_t n;
    while ((n = read(pipeRead, buf, sizeof buf)) > 0) rest.append(buf, static_cast<std::size_t>(n));
    return rest;
  }
  ~TerminalRun() {
    for (int fd : {master, pipeWrite, pipeRead})
      if (fd >= 0) close(fd);
  }
};

using TerminalKeys = DevexTree;

// The password is typed (here pasted, all at once) on the terminal; the
// pipe on standard input is left alone.
TEST_F(TerminalKeys, PastedPasswordFromTheTerminalWhileStandardInputIsAPipe) {
  Build("S.VEX", {Secret("F.TXT", SampleText(3000), "sesame")});
  TerminalRun t;
  ASSERT_TRUE(t.Start(tree_, {"x", "S", "OUT"}, "other.vex\nthird.vex\n"));
  ASSERT_TRUE(t.WaitFor("Enter password: ")) << t.output;
  t.Type("sesame\r");
  EXPECT_EQ(t.Finish(), 0) << t.output;
  EXPECT_NE(t.output.find("CRC OK"), std::string::npos) << t.output;
  // Every character counted: six stars between the prompt and the next line.
  std::size_t prompt = t.output.find("Enter password: ");
  std::size_t next = t.output.find("Extracting", prompt);
  ASSERT_NE(next, std::string::npos) << t.output;
  EXPECT_EQ(Count(t.output.substr(prompt, next - prompt), "*"), 6) << t.output;
  EXPECT_EQ(Read("out/f.txt"), SampleText(3000));
  EXPECT_EQ(t.Unread(), "other.vex\nthird.vex\n");
}

// A question is answered on the terminal, not by the next line of the pipe.
TEST_F(TerminalKeys, QuestionsAreAnsweredOnTheTerminal) {
  Build("A.VEX", {FileEntry("A.TXT", "new")});
  mkdir(Path("out").c_str(), 0755);
  Put("out/a.txt", "old");
  TerminalRun t;
  ASSERT_TRUE(t.Start(tree_, {"x", "A", "OUT"}, "a\ny\n"));
  ASSERT_TRUE(t.WaitFor("(Yes,Always,No,Cancel)")) << t.output;
  t.Type("n");
  EXPECT_EQ(t.Finish(), 0) << t.output;
  EXPECT_EQ(Read("out/a.txt"), "old");
  EXPECT_EQ(t.Unread(), "a\ny\n");
}

// Standard input at its end (as </dev/null) does not answer the page pause
// of a listing on the terminal: the key typed there does.
TEST_F(TerminalKeys, PagePauseWaitsForTheTerminalWithStandardInputAtItsEnd) {
  std::vector<vexwriter::Entry> files;
  for (int i = 0; i < 30; ++i) files.push_back(FileEntry("R" + std::to_string(100 + i) + ".DAT", "r"));
  Build("P.VEX", files);
  TerminalRun t;
  ASSERT_TRUE(t.Start(tree_, {"l", "P"}, ""));
  close(t.pipeWrite);  // nothing more will come: end of input
  t.pipeWrite = -1;
  ASSERT_TRUE(t.WaitFor("<-Press any key to continue->")) << t.output;
  t.Type(" ");
  EXPECT_EQ(t.Finish(), 0) << t.output;
  EXPECT_NE(t.output.find("30 files"), std::string::npos) << t.output;
}

// DOSKEYS=- takes the keys from standard input even on a terminal.
TEST_F(TerminalKeys, DoskeysDashReadsStandardInput) {
  Build("S.VEX", {Secret("F.TXT", SampleText(3000), "sesame")});
  TerminalRun t;
  ASSERT_TRUE(t.Start(tree_, {"x", "S", "OUT"}, "sesame\r", "-"));
  EXPECT_EQ(t.Finish(), 0) << t.output;
  EXPECT_NE(t.output.find("CRC OK"), std::string::npos) << t.output;
  EXPECT_EQ(t.Unread(), "");
}

// DOSKEYS names a file of keys; one that cannot be read is reported.
TEST_F(TerminalKeys, DoskeysFileHoldsTheKeys) {
  Build("S.VEX", {Secret("F.TXT", SampleText(3000), "sesame")});
  Put("keys.txt", "sesame\r");
  TerminalRun t;
  ASSERT_TRUE(t.Start(tree_, {"x", "S", "OUT"}, "wrong\r", Path("keys.txt").c_str()));
  EXPECT_EQ(t.Finish(), 0) << t.output;
  EXPECT_NE(t.output.find("CRC OK"), std::string::npos) << t.output;
  TerminalRun missing;
  ASSERT_TRUE(missing.Start(tree_, {"x", "S", "OUT2"}, "", Path("nokeys.txt").c_str()));
  EXPECT_EQ(missing.Finish(), 255) << missing.output;  // no keys: ESC at the password
  EXPECT_NE(missing.output.find("DOSKEYS: cannot read \"" + Path("nokeys.txt") + "\", no keys"), std::string::npos)
      << missing.output;
}

}  // namespace
}  // namespace vextest
