// What the DOS layer does at the edge of the host process: the clean-up
// actions run when a signal ends it, the partial files removed then, and the
// host programs it starts. Every case runs in a child process (the clean-up
// handlers belong to the process that installs them), which reports what it
// saw through a pipe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/exec/host_tool.h"
#include "dos/files/files.h"
#include "dos/names/drive_table.h"
#include "dos/session/fatal_signals.h"
#include "dos/session/partial_files.h"
#include "tests/support/forked_child.h"
#include "tests/support/temp_tree.h"

namespace {

int g_report = -1;  // the child's end of the pipe

void Report(const std::string& text) {
  if (write(g_report, text.data(), text.size()) < 0) _exit(99);
}

template <char C>
void Mark() {  // a clean-up action: async-signal-safe
  char c = C;
  if (write(g_report, &c, 1) < 0) _exit(99);
}

void EnderMark(int sig) {
  char c[2] = {'E', static_cast<char>('0' + sig % 10)};
  if (write(g_report, c, 2) < 0) _exit(99);
}

struct Seen {
  ChildEnd end;
  std::string said;
};

// Runs body in a child; what it reported and how it ended.
Seen InChild(const std::function<void()>& body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  Seen seen;
  seen.end = RunInChild([&] {
    close(fds[0]);
    g_report = fds[1];
    body();
  });
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) seen.said.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  return seen;
}

std::string Num(unsigned v) { return std::to_string(v); }

// The child maps D: to tree and, with tmp, points TMPDIR at tree/tmp.
void MapDrive(const TempTree& tree) {
  setenv("DOSDRIVES", ("D=" + tree.root()).c_str(), 1);
  setenv("TMPDIR", tree.Path("tmp").c_str(), 1);
  dos::ReloadDriveTable();
}

TEST(FatalSignals, ActionsRunLatestFirstThenTheSignalEndsTheProcess) {
  struct Case {
    const char* name;
    int sig;
    void (*end)();
  } cases[] = {
      {"SIGTERM", SIGTERM, [] { raise(SIGTERM); }},
      {"SIGHUP", SIGHUP, [] { raise(SIGHUP); }},
      {"SIGQUIT", SIGQUIT, [] { raise(SIGQUIT); }},
      {"SIGINT", SIGINT, [] { raise(SIGINT); }},
      {"abort", SIGABRT, [] { abort(); }},
      {"fault", SIGSEGV, [] { raise(SIGSEGV); }},
      {"EndBySignal", SIGTERM, [] { dos::EndBySignal(SIGTERM); }},
  };
  for (const Case& c : cases) {
    Seen seen = InChild([&] {
      dos::AddSignalCleanup(&Mark<'a'>);
      dos::AddSignalCleanup(&Mark<'b'>);
      dos::AddSignalCleanup(&Mark<'a'>);  // already there: runs once
      c.end();
      Report("survived");
    });
    EXPECT_EQ(seen.end.signal, c.sig) << c.name;
    EXPECT_EQ(seen.said, "ba") << c.name;
  }
}

TEST(FatalSignals, RemovedIgnoredAndForkedAreLeftAlone) {
  // An action taken out does not run; one run by hand runs once.
  Seen seen = InChild([] {
    dos::AddSignalCleanup(&Mark<'a'>);
    dos::AddSignalCleanup(&Mark<'b'>);
    dos::RemoveSignalCleanup(&Mark<'a'>);
    dos::RunSignalCleanups();
    dos::RunSignalCleanups();
    Report("|");
    raise(SIGTERM);
  });
  EXPECT_EQ(seen.end.signal, SIGTERM);
  EXPECT_EQ(seen.said, "b|");

  // A signal ignored before the handlers came (nohup) stays ignored.
  seen = InChild([] {
    signal(SIGHUP, SIG_IGN);
    dos::AddSignalCleanup(&Mark<'a'>);
    raise(SIGHUP);
    Report("still here");
    _exit(7);
  });
  EXPECT_TRUE(seen.end.exited);
  EXPECT_EQ(seen.end.code, 7);
  EXPECT_EQ(seen.said, "still here");

  // A forked child of the program does not run the program's actions.
  seen = InChild([] {
    dos::AddSignalCleanup(&Mark<'a'>);
    ChildEnd inner = RunInChild([] { raise(SIGTERM); });
    Report(inner.signal == SIGTERM ? "inner killed|" : "inner?|");
    _exit(0);
  });
  EXPECT_EQ(seen.said, "inner killed|");
}

TEST(FatalSignals, RunningChildIsEndedBeforeTheActions) {
  Seen seen = InChild([] {
    dos::AddSignalCleanup(&Mark<'a'>);
    dos::SetChildEnder(&EnderMark);
    raise(SIGTERM);
  });
  EXPECT_EQ(seen.end.signal, SIGTERM);
  EXPECT_EQ(seen.said, "E" + Num(SIGTERM % 10) + "a");
}

TEST(FatalSignals, SixteenActionsAtMost) {
  Seen seen = InChild([] {
    dos::SignalCleanup actions[] = {&Mark<'a'>, &Mark<'b'>, &Mark<'c'>, &Mark<'d'>, &Mark<'e'>, &Mark<'f'>,
                                    &Mark<'g'>, &Mark<'h'>, &Mark<'i'>, &Mark<'j'>, &Mark<'k'>, &Mark<'l'>,
                                    &Mark<'m'>, &Mark<'n'>, &Mark<'o'>, &Mark<'p'>, &Mark<'q'>};
    std::string added;
    for (dos::SignalCleanup a : actions) added += dos::AddSignalCleanup(a) ? '+' : '-';
    Report(added + "|");
    raise(SIGTERM);
  });
  EXPECT_EQ(seen.end.signal, SIGTERM);
  EXPECT_EQ(seen.said, "++++++++++++++++-|ponmlkjihgfedcba");
}

// A file marked while it is written is gone after a kill; one kept stays.
TEST(PartialFiles, KilledWritesLeaveNoHalfFile) {
  TempTree tree("hb");
  Seen seen = InChild([&] {
    MapDrive(tree);
    dos::u16 part, done, more;
    dos::u16 n = 0;
    if (dos::CreateFile("D:\\PART.DAT", 0, part) || dos::CreateFile("D:\\DONE.DAT", 0, done) ||
        dos::CreateFile("D:\\MORE.DAT", 0, more))
      _exit(2);
    dos::WriteFile(part, "half", 4, n);
    dos::WriteFile(done, "whole", 5, n);
    Report(Num(dos::RemoveIfKilled(part)) + Num(dos::RemoveIfKilled(done)) + Num(dos::RemoveIfKilled(more)));
    dos::KeepIfKilled(done);
    dos::CloseFile(done);
    raise(SIGTERM);
  });
  EXPECT_EQ(seen.end.signal, SIGTERM);
  EXPECT_EQ(seen.said, "000");
  EXPECT_FALSE(tree.Exists("part.dat"));
  EXPECT_FALSE(tree.Exists("more.dat"));
  EXPECT_EQ(tree.Read("done.dat"), "whole");
}

TEST(PartialFiles, OnlyOpenFilesAndFourAtATime) {
  TempTree tree("hb");
  Seen seen = InChild([&] {
    MapDrive(tree);
    std::string r;
    r += Num(dos::RemoveIfKilled(200)) + ",";  // no such handle
    r += Num(dos::RemoveIfKilled(1)) + ",";    // standard output, not a file
    for (int i = 0; i < 5; ++i) {
      dos::u16 h;
      std::string name = "D:\\F" + Num(i) + ".DAT";
      if (dos::CreateFile(name.c_str(), 0, h)) _exit(2);
      r += Num(dos::RemoveIfKilled(h)) + " ";
    }
    Report(r);
    _exit(0);
  });
  EXPECT_TRUE(seen.end.exited);
  EXPECT_EQ(seen.said, Num(dos::kInvalidHandle) + "," + Num(dos::kInvalidHandle) + ",0 0 0 0 " +
                           Num(dos::kTooManyOpenFiles) + " ");
}

TEST(HostTool, FoundAlongPathButNeverThisProgram) {
  EXPECT_NE(dos::FindHostTool("sh"), "");
  EXPECT_EQ(std::filesystem::path(dos::FindHostTool("sh")).filename(), "sh");
  EXPECT_EQ(dos::FindHostTool("no-such-host-tool-here"), "");
  // This very test program, on PATH under its own name and under a link.
  TempTree tree("hb");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::filesystem::create_symlink(self, tree.Path("othername"));
  Seen seen = InChild([&] {
    setenv("PATH", (std::filesystem::path(self).parent_path().string() + ":" + tree.root()).c_str(), 1);
    Report(dos::FindHostTool(std::filesystem::path(self).filename().c_str()) + "|" + dos::FindHostTool("othername"));
  });
  EXPECT_EQ(seen.said, "|");
}

TEST(HostTool, RunsWithArgumentsDirectoryAndOutputFile) {
  TempTree tree("hb");
  tree.MakeDir("tmp");
  tree.MakeDir("sub");
  tree.WriteFile("outside.txt", "keep");
  std::filesystem::create_symlink(tree.Path("outside.txt"), tree.Path("link.txt"));
  Seen seen = InChild([&] {
    MapDrive(tree);
    const std::string sh = dos::FindHostTool("sh");
    dos::u16 word = 0;
    // Standard input is the null device: cat ends at once.
    dos::u16 rc = dos::RunHostTool(sh, {{"-c"}, {"echo \"$1\"; pwd; cat; exit 3"}, {"sh"}, {"D:\\SUB", true}},
                                   "D:\\SUB", "D:\\OUT.TXT", word);
    Report(Num(rc) + " " + Num(word & 0xFF) + "|");
    // Output is never written through a link.
    rc = dos::RunHostTool(sh, {{"-c"}, {"echo changed"}}, "D:\\", "D:\\LINK.TXT", word);
    Report(rc ? "refused" : "written");
  });
  EXPECT_TRUE(seen.end.exited) << seen.said;
  EXPECT_EQ(seen.said, "0 3|refused");
  const std::string sub = std::filesystem::canonical(tree.Path("sub")).string();
  EXPECT_EQ(tree.Read("out.txt"), sub + "\n" + sub + "\n");
  EXPECT_EQ(tree.Read("outside.txt"), "keep");
}

// What a tool is given beside its argv: text on its standard input (then
// its end), environment entries (in place of the same names), and answers
// typed on a terminal of its own each time it turns echo off to ask. A tool
// that never stops asking is ended.
TEST(HostTool, GivesTextOnStandardInputInTheEnvironmentAndOnATerminal) {
  TempTree tree("hb");
  const struct {
    const char* name;
    const char* script;
    dos::HostToolInput input;
    const char* output;
    bool endless = false;  // ended while it asks: output starts so (how far it got depends on timing)
  } kCases[] = {
      {"stdin",
       "IFS= read -r a; echo \"[$a]\"; cat; echo end",
       {"pass word\nrest\n", "", {}},
       "[pass word]\nrest\nend\n"},
      {"env", "echo \"$QX_KEEP $QX_SET\"", {"", "", {"QX_SET=new one"}}, "kept new one\n"},
      // Asked and asked again to confirm, as a password prompt does; standard
      // input stays the null device, and the terminal is the tool's own.
      {"terminal",
       "test -t 0 && echo stdin-is-a-tty; stty -echo </dev/tty; IFS= read -r a </dev/tty; "
       "IFS= read -r b </dev/tty; stty echo </dev/tty; echo \"[$a][$b]\"; cat; "
       "read -r _ _ _ _ _ sid _ </proc/$$/stat; test \"$sid\" -eq $$ && echo own-session",
       {"", "se cret", {}},
       "[se cret][se cret]\nown-session\n"},
      {"confirm",
       "stty -echo </dev/tty; IFS= read -r a </dev/tty; stty echo </dev/tty; sleep 0.1; stty -echo </dev/tty; "
       "IFS= read -r b </dev/tty; stty echo </dev/tty; echo \"[$a][$b]\"",
       {"", "pw", {}},
       "[pw][pw]\n"},
      {"keeps asking",
       "while :; do stty -echo </dev/tty; IFS= read -r a </dev/tty || exit 9; stty echo </dev/tty; echo \"[$a]\"; "
       "sleep 0.05; "
       "done",
       {"", "pw", {}},
       "[pw]\n[pw]\n[pw]\n[]\n",
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Seen seen = InChild([&] {
      MapDrive(tree);
      setenv("QX_KEEP", "kept", 1);
      setenv("QX_SET", "old", 1);
      dos::u16 word = 0;
      dos::u16 rc =
          dos::RunHostTool(dos::FindHostTool("sh"), {{"-c"}, {c.script}}, "D:\\", "D:\\OUT.TXT", word, c.input);
      Report(Num(rc));
    });
    EXPECT_TRUE(seen.end.exited) << seen.said;
    EXPECT_EQ(seen.said, "0");
    std::string out = tree.Read("out.txt");
    if (c.endless) EXPECT_EQ(out.rfind(c.output, 0), 0u) << out;
    else EXPECT_EQ(out, c.output);
  }
}

// A tool killed from outside ends the program by the same signal, and the
// private directories go with it.
TEST(HostTool, KilledToolEndsTheRunAndPrivateDirectoriesGo) {
  TempTree tree("hb");
  tree.MakeDir("tmp");
  tree.WriteFile("outside.txt", "keep");
  Seen seen = InChild([&] {
    MapDrive(tree);
    std::string dir;
    if (dos::MakePrivateDir(dir)) _exit(2);
    Report(dir + "|");
    dos::u16 word = 0;
    dos::RunHostTool(dos::FindHostTool("sh"), {{"-c"}, {"kill -TERM $$"}}, "D:\\", "", word);
    Report("survived");
  });
  EXPECT_EQ(seen.end.signal, SIGTERM) << seen.said;
  EXPECT_NE(seen.said.find('|'), std::string::npos) << seen.said;
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));

  // The kill signal that ends the program reaches a tool in a session of
  // its own (one given a terminal) first, with what it started.
  seen = InChild([&] {
    MapDrive(tree);
    std::string dir;
    if (dos::MakePrivateDir(dir)) _exit(2);
    dos::u16 word = 0;
    dos::RunHostTool(dos::FindHostTool("sh"),
                     {{"-c"}, {"trap 'echo ended > ended.txt; exit 0' TERM; kill -TERM $PPID; sleep 20 & wait"}},
                     "D:\\", "", word, {"", "x", {}});
    Report("survived");
  });
  EXPECT_EQ(seen.end.signal, SIGTERM) << seen.said;
  EXPECT_EQ(tree.Read("ended.txt"), "ended\n");
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));

  // Removed by hand: its links go, never what they point to.
  seen = InChild([&] {
    MapDrive(tree);
    std::string dir;
    if (dos::MakePrivateDir(dir)) _exit(2);
    for (const auto& e : std::filesystem::directory_iterator(tree.Path("tmp"))) {
      struct stat st;
      stat(e.path().c_str(), &st);
      Report((st.st_mode & 0777) == 0700 ? "private|" : "open|");
      std::filesystem::create_symlink(tree.Path("outside.txt"), e.path() / "link");
      std::filesystem::create_directory(e.path() / "deeper");
    }
    dos::RemovePrivateDir(dir);
    _exit(0);
  });
  EXPECT_EQ(seen.said, "private|");
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));
  EXPECT_EQ(tree.Read("outside.txt"), "keep");
}

}  // namespace
