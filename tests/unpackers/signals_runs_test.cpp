// Runs stopped from outside: Ctrl-C typed on the terminal and SIGTERM,
// SIGHUP or SIGQUIT sent to qx alone, while a stand-in writes into the
// target, while it waits at a question and while its host program decodes.
// Afterwards nothing is left: no temporary file in the target, no private
// directory in TMPDIR, no process of the run still running, and the archive
// stays where it was (a stopped run is no bad archive).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/unpackers/pty_run.h"
#include "tests/unpackers/standin_tree.h"

namespace {

namespace fs = std::filesystem;

// Every entry below a host directory, by relative name.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    names.push_back(fs::relative(it->path(), dir).string());
  return names;
}

bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// How a run is stopped: a key typed on its terminal, or a signal to qx.
struct Stop {
  const char* name;
  int signal;
  bool typed;
};
const Stop kStops[] = {
    {"Ctrl-C", SIGINT, true}, {"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, false}, {"SIGQUIT", SIGQUIT, false}};

class Signals : public StandInTree {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
    tmp_ = Host("tmp");
    fs::create_directories(tmp_);
  }

  void StopRun(PtyRun& run, const Stop& stop) {
    if (stop.typed) run.Type("\x03");
    else kill(run.Pid(), stop.signal);
  }

  // What a stopped run must leave: qx ended as the stop says, nothing of
  // the run still running, nothing in the target or TMPDIR, the archive in
  // its place.
  void ExpectStopped(PtyRun& run, const Stop& stop, const std::string& archive) {
    int status = run.End(30);
    ASSERT_NE(status, -1) << run.Output();
    if (stop.typed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << run.Output();
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal) << status << run.Output();
    }
    EXPECT_TRUE(run.Released()) << "a process of the run still holds the terminal";
    EXPECT_EQ(Entries(Host("out")), std::vector<std::string>{}) << run.Output();
    EXPECT_EQ(Entries(tmp_), std::vector<std::string>{}) << run.Output();
    EXPECT_TRUE(Exists("work/" + archive));
    EXPECT_FALSE(Exists("bad"));
    EXPECT_EQ(run.Output().find("bad CRC"), std::string::npos) << run.Output();
  }

  std::string tmp_;
};

// At the password question the member's temporary file stands in the
// target (and the user's terminal belongs to the stand-in, which asks).
TEST_F(Signals, AStopAtAPasswordQuestionLeavesNothing) {
  ASSERT_TRUE(Tool({"zip", "-qr", "-P", "Secret", "../work/A.ZIP", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "-gSecret", "../work/A.ARJ", "a.txt", "sub"}));
  for (const char* archive : {"A.ZIP", "A.ARJ"}) {
    for (const Stop& stop : kStops) {
      SCOPED_TRACE(std::string(archive) + " " + stop.name);
      fs::remove_all(Host("out"));
      PtyRun run;
      ASSERT_TRUE(run.Start(*this, {archive, "D:\\OUT\\", "/BD:\\BAD"}, {{"TMPDIR", tmp_}}));
      ASSERT_TRUE(run.WaitFor("Password for")) << run.Output();
      EXPECT_EQ(FilesIn("out").size(), 1u) << "the temporary file being written";
      StopRun(run, stop);
      ExpectStopped(run, stop, archive);
    }
  }
}

// While the host program decodes into the private directory. The fake
// program says it is ready once it has written there, then waits; like
// the real arj it takes Ctrl-C as a reason to exit with a code of its own.
TEST_F(Signals, AStopWhileTheHostProgramDecodesLeavesNothing) {
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "../work/A.ARJ", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"arc", "a", "../work/A.ARC", "a.txt"}));
  const std::string fake =
      "#!/bin/sh\n"
      "trap 'exit 11' INT\n"
      "for d in \"$TMPDIR\"/quexor-*; do echo partial > \"$d/PART.BIN\"; done\n"
      "echo $$ > \"$READY.new\" && mv \"$READY.new\" \"$READY\"\n"
      "while :; do sleep 0.05; done\n";
  const struct {
    const char* archive;
    const char* program;
  } kCases[] = {{"A.ARJ", "fake/arj"}, {"A.ARC", "fake/nomarch"}};
  for (const auto& c : kCases) {
    fs::remove_all(Host("fake"));
    Write(c.program, fake);
    fs::permissions(Host(c.program), fs::perms::owner_all);
    for (const Stop& stop : kStops) {
      SCOPED_TRACE(std::string(c.archive) + " " + stop.name);
      fs::remove_all(Host("out"));
      fs::remove(Host("ready"));
      PtyRun run;
      ASSERT_TRUE(run.Start(*this, {c.archive, "D:\\OUT\\", "/BD:\\BAD"},
                            {{"TMPDIR", tmp_}, {"READY", Host("ready")}, {"PATH", Host("fake") + ":/usr/bin:/bin"}}));
      for (int tries = 0; tries < 3000 && !Exists("ready"); ++tries) usleep(10000);
      ASSERT_TRUE(Exists("ready")) << run.Output();
      pid_t program = std::atoi(Read("ready").c_str());
      ASSERT_GT(program, 1);
      StopRun(run, stop);
      ExpectStopped(run, stop, c.archive);
      EXPECT_TRUE(Gone(program));
      if (!Gone(program)) kill(program, SIGKILL);
    }
  }
}

// Mail mode without a terminal: qx alone gets SIGTERM while the unpacker's
// program works. qx ends only once that program is gone, so the claim on
// the inbound directory outlives every process of the run, and the bundle
// stays in the inbound directory.
TEST_F(Signals, SigtermToQxInMailModeEndsTheUnpackerFirst) {
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "../work/A.ARJ", "a.txt"}));
  fs::create_directories(Host("work/in"));
  fs::rename(Host("work/A.ARJ"), Host("work/in/0000ABCD.MO0"));
  Write("fake/arj",
        "#!/bin/sh\n"
        "echo $$ > \"$READY.new\" && mv \"$READY.new\" \"$READY\"\n"
        "while :; do sleep 0.05; done\n");
  fs::permissions(Host("fake/arj"), fs::perms::owner_all);
  testsupport::ProgramRun run;
  run.program = Host("bin/qx");
  run.args = {"IN", "/M"};
  run.ownSession = true;
  run.dir = Host("work");
  run.set = {"DOSDRIVES=D=" + root_, "PATH=" + Host("fake") + ":/usr/bin:/bin", "TMPDIR=" + tmp_,
             "READY=" + Host("ready")};
  run.inheritInput = true;
  run.outputFile = Host("run.out");
  run.err = testsupport::ProgramRun::Err::kWithOut;
  pid_t qx = testsupport::Start(run);
  for (int tries = 0; tries < 3000 && !Exists("ready"); ++tries) usleep(10000);
  ASSERT_TRUE(Exists("ready")) << Read("run.out");
  pid_t program = std::atoi(Read("ready").c_str());
  ASSERT_GT(program, 1);
  ASSERT_EQ(kill(qx, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(qx, &status, 0), qx);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << Read("run.out");
  EXPECT_TRUE(Gone(program)) << "the unpacker's program outlived qx";
  if (!Gone(program)) kill(program, SIGKILL);
  EXPECT_EQ(Entries(tmp_), std::vector<std::string>{});
  EXPECT_TRUE(Exists("work/in/0000ABCD.MO0"));
  EXPECT_FALSE(Exists("work/in/BADARC.$QX/0000ABCD.MO0"));
}

}  // namespace
