// Start-up: command tail, DOSTAIL guard, environment block, program path.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

extern char** environ;

namespace {

// Runs the probe with the given arguments and environment; returns its output.
std::string RunProbe(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::string& exe = DOS_STARTUP_PROBE) {
  std::vector<char*> argv{const_cast<char*>(exe.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  pid_t pid;
  EXPECT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()), 0);
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
  close(fds[0]);
  int status;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&fa);
  return out;
}

bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }

TEST(Startup, TailFromArgumentsWithLeadingBlank) {
  std::string out = RunProbe({"D:\\IN\\*.ZIP", "/R", "/Q"}, {"PATH=/bin"});
  EXPECT_TRUE(Has(out, "TAIL[ D:\\IN\\*.ZIP /R /Q]")) << out;
  EXPECT_TRUE(Has(RunProbe({}, {}), "TAIL[]"));
}

TEST(Startup, DostailOnlyForTheProcessItWasMadeFor) {
  // The probe is spawned directly, so its pid is unknown beforehand: a
  // stale DOSTAILPID (another process's) must be ignored...
  std::string out = RunProbe({"host", "args"}, {"DOSTAIL= raw  tail", "DOSTAILPID=1"});
  EXPECT_TRUE(Has(out, "TAIL[ host args]")) << out;
  EXPECT_FALSE(Has(out, "ENV[DOSTAIL= raw  tail]"));
  EXPECT_EQ(out.find("DOSTAILPID"), std::string::npos);
  // ...while one naming the process itself is taken byte for byte. An exec
  // without fork keeps the pid, which the shell's exec builtin provides.
  std::string self = "exec " + std::string(DOS_STARTUP_PROBE) + " ignored";
  std::string out2 = RunProbe({"-c", "DOSTAIL=' raw  tail' DOSTAILPID=$$ " + self}, {}, "/bin/sh");
  EXPECT_TRUE(Has(out2, "TAIL[ raw  tail]")) << out2;
  EXPECT_EQ(out2.find("DOSTAIL"), std::string::npos);
}

TEST(Startup, EnvironmentBlockLayout) {
  TempTree t;
  t.MakeDir("bin");
  std::string drives = "DOSDRIVES=C=/;T=" + t.root();
  std::string out = RunProbe({}, {"FOO=bar", drives, "PATH=" + t.Path("bin") + ":/usr/bin", "COMSPEC=C:\\SHELL.EXE"});
  EXPECT_TRUE(Has(out, "ENV[FOO=bar]")) << out;
  EXPECT_TRUE(Has(out, "ENV[PATH=T:\\BIN;C:\\USR\\BIN]")) << out;
  EXPECT_TRUE(Has(out, "ENV[COMSPEC=C:\\SHELL.EXE]")) << out;
  // After the variables: the empty string, the count word 1, the program path.
  std::string path = out.substr(out.find("PATH[") + 5);
  path = path.substr(0, path.find("]\n"));
  EXPECT_TRUE(Has(out, "ENV[]\nENV[\x01]\nENV[" + path + "]")) << out;
  EXPECT_EQ(path.substr(path.rfind('\\') + 1), "DOS~MZGF.EXE");
  EXPECT_EQ(path.substr(0, 3), "C:\\");
}

TEST(Startup, DefaultComspecIsTheInterpreterBesideTheProgram) {
  std::string out = RunProbe({}, {"PATH=/bin"});
  size_t at = out.find("ENV[COMSPEC=");
  ASSERT_NE(at, std::string::npos) << out;
  std::string comspec = out.substr(at + 12, out.find("]\n", at) - at - 12);
  EXPECT_EQ(comspec.substr(comspec.rfind('\\')), "\\DOSSHELL.EXE");
}

// Installed as <prefix>/bin/probe beside <prefix>/lib/quexor/unpack, the
// program has that directory first on its DOS PATH, once.
TEST(Startup, StandInDirectoryComesFirstOnThePath) {
  char pattern[] = "/tmp/probeXXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string root = pattern;
  std::filesystem::create_directories(root + "/bin");
  std::filesystem::copy_file(DOS_STARTUP_PROBE, root + "/bin/probe");
  std::string copy = root + "/bin/probe";
  EXPECT_TRUE(Has(RunProbe({}, {"PATH=/bin"}, copy), "ENV[PATH=C:\\BIN]"));
  std::filesystem::create_directories(root + "/lib/quexor/unpack");
  std::string dir;
  ASSERT_TRUE(dos::HostToDos(root + "/lib/quexor/unpack", dir));
  EXPECT_TRUE(Has(RunProbe({}, {"PATH=/bin"}, copy), "ENV[PATH=" + dir + ";C:\\BIN]"));
  EXPECT_TRUE(Has(RunProbe({}, {"PATH=" + root + "/lib/quexor/unpack:/bin"}, copy), "ENV[PATH=" + dir + ";C:\\BIN]"));
  EXPECT_TRUE(Has(RunProbe({}, {}, copy), "ENV[PATH=" + dir + "]"));
  std::filesystem::remove_all(root);
}

}  // namespace
