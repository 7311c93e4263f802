// Keys from a real terminal (a pseudo-terminal here): raw mode without echo,
// escape sequences, UTF-8 input, coloured screen output, and the terminal
// mode given back however the program ends.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <csignal>
#include <string>

#include "run_child.h"
#include "tests/support/program_run.h"

namespace {

const std::string kDemo = PCDEMO_PATH;

struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string output;

  bool Start(const std::vector<std::string>& args, const char* machine = nullptr) {
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
    testsupport::ProgramRun run;
    run.program = kDemo;
    run.args = args;
    run.ownSession = true;
    run.terminal = ptsname(master);  // its controlling terminal
    run.closeInChild = {master, slave};
    run.unset = {"DOSKEYS"};
    if (machine) run.set = {std::string("DOSMACHINE=") + machine};
    else run.unset.push_back("DOSMACHINE");
    pid = testsupport::Start(run);
    close(slave);
    if (pid < 0) return false;
    return true;
  }
  bool WaitFor(const std::string& text) { return ReadUntil(master, output, text); }
  void Type(const std::string& s) {
    ssize_t n = write(master, s.data(), s.size());
    (void)n;
    usleep(80000);  // a typist, not a paste: sequences arrive one by one
  }
  bool Echoing() {
    struct termios t;
    return tcgetattr(master, &t) == 0 && (t.c_lflag & ECHO) && (t.c_lflag & ICANON);
  }
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  ~PtyChild() {
    if (master >= 0) close(master);
  }
};

TEST(TerminalTest, RawKeysWithoutEchoAndTheModeRestoredAtExit) {
  PtyChild c;
  ASSERT_TRUE(c.Start({"keys"}));
  ASSERT_TRUE(c.WaitFor("poll 0"));
  EXPECT_FALSE(c.Echoing());
  c.Type("q");
  c.Type("\x1b[A");     // cursor up
  c.Type("xy\x1b[Bz");  // pasted: keys and a sequence in one read
  c.Type("\xC3\xA9");   // é, CP437 82h
  c.Type("\x7F");       // the backspace key
  c.Type("\r");
  c.Type("\x1b");  // a lone ESC stays ESC
  ASSERT_TRUE(c.WaitFor("key 011B"));
  int status = c.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(c.output.find("key 1071\r\nkey 4800\r\nkey 2D78\r\nkey 1579\r\nkey 5000\r\n"
                          "key 2C7A\r\nkey 0082\r\nkey 0E08\r\nkey 1C0D\r\nkey 011B"),
            std::string::npos)
      << c.output;
  EXPECT_EQ(c.output.find("q"), std::string::npos);  // nothing echoed
  EXPECT_TRUE(c.Echoing());
}

TEST(TerminalTest, ModeRestoredWhenKilled) {
  PtyChild c;
  ASSERT_TRUE(c.Start({"keys"}));
  ASSERT_TRUE(c.WaitFor("poll 0"));
  EXPECT_FALSE(c.Echoing());
  kill(c.pid, SIGTERM);
  int status = c.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(c.Echoing());
}

TEST(TerminalTest, CtrlCOnTheTerminalReachesTheHandler) {
  PtyChild c;
  ASSERT_TRUE(c.Start({"break-wait"}));
  ASSERT_TRUE(c.WaitFor("waiting"));
  c.Type("\x03");  // the terminal turns it into SIGINT
  ASSERT_TRUE(c.WaitFor("key 001B"));
  EXPECT_NE(c.output.find("handler\r\nkey 001B"), std::string::npos) << c.output;
  int status = c.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TerminalTest, ScreenWritesAppearInAnsiColours) {
  PtyChild c;
  ASSERT_TRUE(c.Start({"selftest"}, "ems=0,xms=0"));
  ASSERT_TRUE(c.WaitFor("selftest ok"));
  // Yellow on blue (1Eh), then white on red (4Fh); mode 3 clears the
  // screen's 25 rows first, never the whole terminal.
  EXPECT_EQ(c.output.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(c.output.find(std::string(80, ' ') + "\r\x1b"
                                                 "D"),
            std::string::npos);
  EXPECT_NE(c.output.find("\x1b[0;93;44mQuexor PC\x1b[0m"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("\x1b[0;97;41mdemo\x1b[0m"), std::string::npos);
  c.Wait();
}

TEST(TerminalTest, ConsoleOutputMovesTheBiosCursorAndKeepsCellColours) {
  PtyChild c;
  ASSERT_TRUE(c.Start({"follow"}));
  ASSERT_TRUE(c.WaitFor("follow cd 1 2 1E"));
  c.Wait();
}

}  // namespace
