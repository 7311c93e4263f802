// The personalities that decode through a program (ARJ through the host's
// arj, ARC and PAK through nomarch and arc, VEX, decoded in process by the VEX decoder library) and LZO:
// volumes followed with no terminal, passwords right and wrong, a member
// that fails its check beside an existing file, data no reader decodes, and
// the ARC dash line's switches never reaching the host's arc as commands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/program_run.h"
#include "tests/unpackers/arc_fixture.h"
#include "tests/unpackers/pty_run.h"
#include "tests/unpackers/standin_tree.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Bytes that do not shrink, so that a small volume size gives several volumes.
std::string Noise(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// Renames a member of an ARJ archive in place (same length) and mends the
// CRC of the header that holds the name.
void RenameArjMember(std::string& a, const std::string& from, const std::string& to) {
  std::size_t at = a.find(from);
  ASSERT_NE(at, std::string::npos);
  a.replace(at, from.size(), to);
  std::size_t h = a.rfind("\x60\xEA", at);
  ASSERT_NE(h, std::string::npos);
  std::size_t size = static_cast<unsigned char>(a[h + 2]) | static_cast<unsigned char>(a[h + 3]) << 8;
  std::uint32_t crc = Crc32(a.substr(h + 4, size));
  for (int i = 0; i < 4; ++i) a[h + 4 + size + i] = static_cast<char>(crc >> (8 * i));
}

// Runs qx in work/ with a pseudo-terminal as its controlling terminal and
// standard handles, typing nothing. -1 when it is still running after 30 s
// (it waits for a key), else its exit code.
int QxOnTerminal(const StandInTree& t, const std::vector<std::string>& words) {
  PtyRun run;
  if (!run.Start(t, words)) return -2;
  int status = run.End(30);
  if (status < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
}

class ProgramBacked : public StandInTree {
 protected:
  void SetUp() override {
    StandInTree::SetUp();
    WriteSample();
    Write("src/big.bin", Noise(150000));
  }
  Files WithBig() const {
    Files f = SampleFiles();
    f["big.bin"] = Read("src/big.bin");
    return f;
  }
};

TEST_F(ProgramBacked, ArjVolumesAreFollowedWithNoTerminal) {
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "-v40k", "../work/A.ARJ", "big.bin", "a.txt", "sub"}));
  ASSERT_TRUE(Exists("work/A.A03"));
  RunResult r = Qx({"A.ARJ", "D:\\OUT\\"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"), WithBig());
  RunResult list = Qx({"A.ARJ", "/V"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  EXPECT_NE(list.out.find("150000"), std::string::npos) << list.out;

  // A volume gone: what lies in it is not written, and the run fails.
  fs::remove(Host("work/A.A02"));
  fs::remove_all(Host("out"));
  RunResult missing = Qx({"A.ARJ", "D:\\OUT\\", "/D"});
  EXPECT_NE(missing.exitCode, 0) << missing.out;
  EXPECT_TRUE(Exists("work/A.ARJ"));
  EXPECT_FALSE(Exists("out/big.bin")) << missing.out;
}

TEST_F(ProgramBacked, AnArjMemberNamedOutsideTheTargetIsNotWrittenAnywhere) {
  Write("src/zz/evil.txt", "evil");
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "../work/A.ARJ", "a.txt", "zz/evil.txt"}));
  std::string bytes = Read("work/A.ARJ");
  RenameArjMember(bytes, "zz/evil.txt", "../evil.txt");
  Write("work/A.ARJ", bytes);
  RunResult r = Qx({"A.ARJ", "D:\\OUT\\IN\\"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("unsafe name"), std::string::npos) << r.out;
  EXPECT_EQ(FilesIn("out"), (Files{{"in/a.txt", SampleFiles().at("a.txt")}}));
  EXPECT_FALSE(Exists("evil.txt"));
  EXPECT_FALSE(Exists("work/evil.txt"));
}

// Stored names are data to the host programs, never words of their command
// lines: an ARJ member named as a list file ("!/dev/zero", which arj would
// read for ever) or an ARC member named as a switch ("-l") is extracted like
// any other. The fake arj records what it is given and runs the real one.
TEST_F(ProgramBacked, StoredNamesNeverReachTheHostProgram) {
  for (const char* name : {"aaaaaaaaa", "bbbbbbbbbb", "ok.txt"}) Write(std::string("src/") + name, name);
  ASSERT_TRUE(Tool({"arj", "a", "-y", "../work/A.ARJ", "aaaaaaaaa", "bbbbbbbbbb", "ok.txt"}));
  std::string arj = Read("work/A.ARJ");
  RenameArjMember(arj, "aaaaaaaaa", "../up.txt");
  RenameArjMember(arj, "bbbbbbbbbb", "!/dev/zero");
  Write("work/A.ARJ", arj);
  Write("fake/arj", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$ARGS\"\nexec timeout 20 /usr/bin/arj \"$@\"\n");
  fs::permissions(Host("fake/arj"), fs::perms::owner_all);
  RunResult r = Qx({"A.ARJ", "D:\\OUT\\", "/R"}, {{"PATH", Host("fake") + ":/usr/bin:/bin"}, {"ARGS", Host("args")}});
  EXPECT_NE(r.out.find("..\\up.txt  (unsafe name)"), std::string::npos) << r.out;
  EXPECT_EQ(FilesIn("out"), (Files{{"!/dev/zero", "bbbbbbbbbb"}, {"ok.txt", "ok.txt"}})) << r.out;
  std::string args = Read("args");
  EXPECT_EQ(args.find("ok.txt"), std::string::npos) << args;
  EXPECT_EQ(args.find("!"), std::string::npos) << args;

  Write("work/B.ARC", BuildArc({{"-l", 2, "not a switch", ""}, {"b.txt", 2, "bee", ""}}));
  RunResult arc = Qx({"B.ARC", "D:\\ARC\\"});
  EXPECT_EQ(arc.exitCode, 0) << arc.out;
  EXPECT_EQ(FilesIn("arc"), (Files{{"-l", "not a switch"}, {"b.txt", "bee"}})) << arc.out;
}

// Names a DOS name cannot hold are written with "_" by every personality
// (for ARJ too, whose host program wrote them as they were), and two members
// that come to one DOS name never lose one silently under /R: the later one
// is skipped with a message and the run fails.
TEST_F(ProgramBacked, MembersThatComeToOneNameAreNotLostSilently) {
  const std::vector<std::string> names = {"a|b.txt", "a>b.txt", "Readme.TXT", "readme.txt", "c\x01.txt"};
  std::vector<std::string> arj = {"arj", "a", "-y", "../work/A.ARJ"}, zip = {"zip", "-q", "../work/A.ZIP"};
  for (const std::string& n : names) {
    Write("src/" + n, n);
    arj.push_back(n);
    zip.push_back(n);
  }
  ASSERT_TRUE(Tool(arj));
  ASSERT_TRUE(Tool(zip));
  for (const char* archive : {"A.ARJ", "A.ZIP"}) {
    SCOPED_TRACE(archive);
    fs::remove_all(Host("out"));
    RunResult r = Qx({archive, "D:\\OUT\\", "/R"});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(FilesIn("out"), (Files{{"a_b.txt", "a|b.txt"}, {"Readme.TXT", "Readme.TXT"}, {"c_.txt", "c\x01.txt"}}))
        << r.out;
    EXPECT_NE(r.out.find("a>b.txt  (same name as a|b.txt)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("readme.txt  (same name as Readme.TXT)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("damaged"), std::string::npos) << r.out;
  }
}

// A TMPDIR without room for what the host program has to write: the member
// says so (the "file not written" outcome), not "bad CRC"; ARC, which decodes
// member by member, still extracts the small one. TMPDIR is a small file
// system mounted for the test (skipped where mounting is not allowed).
TEST_F(ProgramBacked, NoRoomInTmpdirIsSaid) {
  ASSERT_TRUE(Tool({"arj", "a", "-y", "../work/A.ARJ", "big.bin", "a.txt"}));
  ASSERT_TRUE(Tool({"arc", "a", "../work/A.ARC", "big.bin", "a.txt"}));
  const std::string tmp = Host("small");
  fs::create_directories(tmp);
  if (mount("tmpfs", tmp.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a file system here";
  struct Unmount {
    std::string dir;
    ~Unmount() { umount(dir.c_str()); }
  } unmount{tmp};
  const struct {
    const char* archive;
    int exitCode;  // ARJ's and ARC's code for a file not written
    Files written;
  } kCases[] = {{"A.ARJ", 5, {}}, {"A.ARC", 1, {{"a.txt", SampleFiles().at("a.txt")}}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(Host("out"));
    RunResult r = Qx({c.archive, "D:\\OUT\\"}, {{"TMPDIR", tmp}});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find("big.bin  no room in TMPDIR"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("bad CRC"), std::string::npos) << r.out;
    EXPECT_EQ(FilesIn("out"), c.written);
    EXPECT_TRUE(fs::is_empty(tmp));
  }
}

TEST_F(ProgramBacked, PasswordsRightWrongAndMissingKeepExistingFiles) {
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "-gSecret", "../work/A.ARJ", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"arc", "agSecret", "../work/A.ARC", "a.txt"}));
  Write("src/pw.txt", "Secret\n");
  ASSERT_TRUE(Tool({VEXWRITE_BIN, "-P", "pw.txt", "../work/A.VEX", "a.txt", "sub"}));
  const struct {
    const char* archive;
    Files members;
  } kCases[] = {{"A.ARJ", SampleFiles()}, {"A.ARC", {{"a.txt", SampleFiles().at("a.txt")}}}, {"A.VEX", SampleFiles()}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(Host("out"));
    Write("out/a.txt", "mine");
    RunResult wrong = Qx({c.archive, "D:\\OUT\\", "/R", "/Gwrong"});
    EXPECT_NE(wrong.exitCode, 0) << wrong.out;
    EXPECT_NE(wrong.out.find("wrong password"), std::string::npos) << wrong.out;
    EXPECT_EQ(Read("out/a.txt"), "mine");
    RunResult right = Qx({c.archive, "D:\\OUT\\", "/R", "/GSecret"});
    EXPECT_EQ(right.exitCode, 0) << right.out;
    EXPECT_EQ(FilesIn("out"), c.members);
  }
  // ARJ and VEX mark what they encrypted: without /G nothing is tried.
  for (const char* archive : {"A.ARJ", "A.VEX"}) {
    fs::remove_all(Host("out"));
    RunResult none = Qx({archive, "D:\\OUT\\"});
    EXPECT_NE(none.exitCode, 0) << none.out;
    EXPECT_NE(none.out.find("needs a password"), std::string::npos) << none.out;
    EXPECT_TRUE(FilesIn("out").empty());
  }
}

// A password, from the line or typed at the stand-in's question, never
// stands on the host program's command line, where every local user can read
// it: arj is typed it at its own question (one too long for that is in its
// switch variable), arc is handed the member deciphered. The fakes record
// their arguments and environment and run the real programs.
TEST_F(ProgramBacked, PasswordsNeverReachTheHostProgramsCommandLine) {
  const std::string longPassword = "Long" + std::string(90, 'k') + "End";
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "-gSecret", "../work/A.ARJ", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "-g" + longPassword, "../work/L.ARJ", "a.txt", "sub"}));
  // Past the first 64 KB, so that the key goes on in rotation over reads.
  ASSERT_TRUE(Tool({"arc", "agSecret", "../work/A.ARC", "a.txt", "big.bin"}));
  for (const char* tool : {"arj", "arc"}) {
    Write(std::string("fake/") + tool,
          std::string("#!/bin/sh\nprintf '%s\\n' \"$@\" \"ARJ_SW=$ARJ_SW\" >> \"$ARGS\"\n") +
              "exec timeout 20 /usr/bin/" + tool + " \"$@\"\n");
    fs::permissions(Host(std::string("fake/") + tool), fs::perms::owner_all);
  }
  const std::map<std::string, std::string> env = {{"PATH", Host("fake") + ":/usr/bin:/bin"}, {"ARGS", Host("args")}};
  // What a fake was started with: its argv, then its ARJ_SW.
  auto argvOf = [&](std::string& switchVariable) {
    std::string args = Read("args");
    fs::remove(Host("args"));
    std::size_t at = args.find("ARJ_SW=");
    switchVariable = at == std::string::npos ? "" : args.substr(at);
    return args.substr(0, at);
  };
  const Files arcFiles = {{"a.txt", SampleFiles().at("a.txt")}, {"big.bin", Read("src/big.bin")}};
  const struct {
    const char* archive;
    std::string password;
    Files members;
  } kCases[] = {
      {"A.ARJ", "Secret", SampleFiles()}, {"A.ARC", "Secret", arcFiles}, {"L.ARJ", longPassword, SampleFiles()}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(Host("out"));
    RunResult r = c.password.size() > 20 ? StandIn("arj", {"x", "-g" + c.password, c.archive, "..\\OUT\\"}, env)
                                         : Qx({c.archive, "D:\\OUT\\", "/G" + c.password}, env);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(FilesIn("out"), c.members);
    std::string switchVariable, argv = argvOf(switchVariable);
    EXPECT_NE(argv, "");
    EXPECT_EQ(argv.find(c.password.substr(1)), std::string::npos) << argv;
    EXPECT_EQ(switchVariable.find("ecret"), std::string::npos) << switchVariable;
  }

  // Typed at the stand-in's question on a terminal.
  fs::remove_all(Host("out"));
  PtyRun run;
  ASSERT_TRUE(run.Start(*this, {"A.ARJ", "D:\\OUT\\"}, env));
  ASSERT_TRUE(run.WaitFor("Password for")) << run.Output();
  run.Type("Secret\r");
  int status = run.End(60);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.Output();
  EXPECT_EQ(FilesIn("out"), SampleFiles());
  std::string switchVariable, argv = argvOf(switchVariable);
  EXPECT_NE(argv.find("-g?"), std::string::npos) << argv;
  EXPECT_EQ(argv.find("ecret"), std::string::npos) << argv;
}

TEST_F(ProgramBacked, VexVolumesWithAnEncryptedFile) {
  Write("src/pw.txt", "Secret\n");
  ASSERT_TRUE(Tool({VEXWRITE_BIN, "-v", "40000", "../work/A.VEX", "big.bin", "-P", "pw.txt", "a.txt", "sub"}));
  ASSERT_TRUE(Exists("work/A.V02"));
  RunResult r = Qx({"A.VEX", "D:\\OUT\\", "/GSecret"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("out"), WithBig());

  fs::remove(Host("work/A.V01"));
  fs::remove_all(Host("out"));
  RunResult missing = Qx({"A.VEX", "D:\\OUT\\", "/GSecret"});
  EXPECT_NE(missing.exitCode, 0) << missing.out;
  EXPECT_FALSE(Exists("out/big.bin")) << missing.out;
}

// VEX.EXE on a terminal takes the password from its line and asks nothing.
TEST_F(ProgramBacked, VexOnATerminalTakesThePasswordFromTheLine) {
  Write("src/pw.txt", "Secret\n");
  ASSERT_TRUE(Tool({VEXWRITE_BIN, "-v", "40000", "-P", "pw.txt", "../work/A.VEX", "big.bin", "a.txt", "sub"}));
  EXPECT_EQ(QxOnTerminal(*this, {"A.VEX", "D:\\OUT\\", "/GSecret"}), 0);
  EXPECT_EQ(FilesIn("out"), WithBig());
}

// The stored name `from` of a VEX archive changed to `to` (same length),
// its header CRC made right again.
std::string RenameVexMember(std::string bytes, const std::string& from, const std::string& to) {
  std::size_t at = bytes.find(from);
  if (at == std::string::npos || at < 35 || from.size() != to.size()) return "";
  bytes.replace(at, to.size(), to);
  std::size_t header = at - 35;
  std::size_t body = static_cast<unsigned char>(bytes[header + 2]) | static_cast<unsigned char>(bytes[header + 3]) << 8;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = header + 4; i < header + 4 + body; ++i) {
    crc ^= static_cast<unsigned char>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  bytes[header] = static_cast<char>(crc & 0xFF);
  bytes[header + 1] = static_cast<char>((crc >> 8) & 0xFF);
  return bytes;
}

// Every VEX member is decoded from its own data: two members of one name
// both pass their test, and in a solid archive a member extracted alone
// still has the dictionary of the members before it.
TEST_F(ProgramBacked, VexMembersOfOneNameAndSolidSelections) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i * 7919 % 10007) + " of each file\n";
  Write("src/one.txt", text + "first");
  Write("src/two.txt", text + "second");
  Write("src/three.txt", text + "third");
  for (const char* solid : {"-1", "-s"}) {
    SCOPED_TRACE(solid);
    fs::remove(Host("work/A.VEX"));
    ASSERT_TRUE(Tool({VEXWRITE_BIN, solid, "../work/A.VEX", "one.txt", "two.txt", "three.txt"}));
    Write("work/SAME.VEX", RenameVexMember(Read("work/A.VEX"), "two.txt", "one.txt"));
    RunResult same = StandIn("vex", {"t", "SAME.VEX"});
    EXPECT_EQ(same.exitCode, 0) << same.out;
    EXPECT_NE(same.out.find("No errors detected"), std::string::npos) << same.out;
    fs::remove(Host("work/three.txt"));
    RunResult alone = StandIn("vex", {"e", "A.VEX", "three.txt"});
    EXPECT_EQ(alone.exitCode, 0) << alone.out;
    EXPECT_TRUE(Read("work/three.txt") == text + "third") << alone.out;
  }
}

TEST_F(ProgramBacked, ADamagedMemberLeavesTheExistingFile) {
  ASSERT_TRUE(Tool({"arj", "a", "-y", "-m0", "../work/A.ARJ", "big.bin", "a.txt"}));
  ASSERT_TRUE(Tool({"arc", "a", "../work/A.ARC", "big.bin", "a.txt"}));
  ASSERT_TRUE(Tool({"lzop", "-c", "big.bin"}, "src", "work/A.LZO"));
  ASSERT_TRUE(Tool({VEXWRITE_BIN, "-0", "../work/A.VEX", "big.bin", "a.txt"}));
  for (const char* archive : {"A.ARJ", "A.ARC", "A.LZO", "A.VEX"}) {
    SCOPED_TRACE(archive);
    std::string bytes = Read(std::string("work/") + archive);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);  // inside big.bin's data
    Write(std::string("work/") + archive, bytes);
    fs::remove_all(Host("out"));
    Write("out/big.bin", "mine");
    RunResult r = Qx({archive, "D:\\OUT\\", "/R"});
    EXPECT_NE(r.exitCode, 0) << r.out;
    EXPECT_EQ(Read("out/big.bin"), "mine");
    EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
  }
}

TEST_F(ProgramBacked, LzoMembersAndTheNameOfAStreamWithoutOne) {
  ASSERT_TRUE(Tool({"lzop", "-c", "a.txt", "sub/b.dat"}, "src", "work/TWO.LZO"));
  RunResult two = Qx({"TWO.LZO", "D:\\OUT\\"});
  EXPECT_EQ(two.exitCode, 0) << two.out;
  EXPECT_EQ(FilesIn("out"), (Files{{"a.txt", SampleFiles().at("a.txt")}, {"b.dat", SampleFiles().at("sub/b.dat")}}));

  ASSERT_TRUE(Tool({"sh", "-c", "lzop -c < a.txt"}, "src", "work/NONAME.LZO"));
  RunResult none = Qx({"NONAME.LZO", "D:\\NEXT\\"});
  EXPECT_EQ(none.exitCode, 0) << none.out;
  EXPECT_EQ(FilesIn("next"), (Files{{"noname", SampleFiles().at("a.txt")}}));
}

TEST_F(ProgramBacked, PakDataNoReaderDecodesFailsThatMemberOnly) {
  std::vector<ArcRecord> records = {{"pak.inf", 10, "", std::string("\x14\x15\x13", 3)},
                                    {"a.txt", 2, SampleFiles().at("a.txt"), ""},
                                    {"crushed.txt", 10, "not really crushed", ""}};
  Write("work/A.PAK", BuildArc(records));
  RunResult r = Qx({"A.PAK", "D:\\OUT\\"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("unsupported method"), std::string::npos) << r.out;
  EXPECT_EQ(Read("out/a.txt"), SampleFiles().at("a.txt"));
  EXPECT_FALSE(Exists("out/crushed.txt"));
}

// A decoder still at work when the stand-in gets SIGTERM: its private
// directory, partial output, subdirectories and a link to a directory
// outside included, is gone from TMPDIR once QX has ended, and what the link
// points to is left alone. The fake decoder writes into the private
// directory, says its parent (the stand-in) is ready, and waits until that
// is gone. A normal run leaves TMPDIR empty as well.
TEST_F(ProgramBacked, AKilledStandInLeavesNothingInTmpdir) {
  ASSERT_TRUE(Tool({"arj", "a", "-r", "-y", "../work/A.ARJ", "big.bin", "a.txt", "sub"}));
  ASSERT_TRUE(Tool({"arc", "a", "../work/A.ARC", "big.bin", "a.txt"}));
  const std::string tmp = Host("tmp");
  fs::create_directories(tmp);
  Write("keep/inside.txt", "not theirs");
  const struct {
    const char* archive;
    const char* fake;  // where the waiting decoder goes (fake/ is first on PATH)
    Files members;
  } kCases[] = {{"A.ARJ", "fake/arj", WithBig()},
                {"A.ARC", "fake/nomarch", {{"big.bin", Read("src/big.bin")}, {"a.txt", SampleFiles().at("a.txt")}}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(Host("out"));
    RunResult r = Qx({c.archive, "D:\\OUT\\"}, {{"TMPDIR", tmp}});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(FilesIn("out"), c.members);
    EXPECT_TRUE(fs::is_empty(tmp));
  }

  const std::string fake =
      "#!/bin/sh\n"
      "for d in \"$TMPDIR\"/quexor-*; do\n"
      "  mkdir -p \"$d/DEEP/ER/STILL\"\n"
      "  echo partial > \"$d/PART.BIN\"; echo partial > \"$d/DEEP/ER/STILL/PART.BIN\"\n"
      "  ln -s \"$KEEP\" \"$d/LINK\"; ln -s \"$KEEP\" \"$d/DEEP/LINK\"\n"
      "done\n"
      "echo $PPID > \"$READY.new\" && mv \"$READY.new\" \"$READY\"\n"
      "while kill -0 $PPID 2>/dev/null; do sleep 0.05; done\n";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.archive);
    fs::remove_all(Host("out"));
    fs::remove(Host("ready"));
    Write(c.fake, fake);
    fs::permissions(Host(c.fake), fs::perms::owner_all);
    testsupport::ProgramRun run;
    run.program = Host("bin/qx");
    run.args = {c.archive, "D:\\OUT\\"};
    run.dir = Host("work");
    run.set = {"DOSDRIVES=D=" + root_, "PATH=" + Host("fake") + ":/usr/bin:/bin", "TMPDIR=" + tmp,
               "KEEP=" + Host("keep"), "READY=" + Host("ready")};
    run.inheritInput = true;
    run.outputFile = Host("run.out");
    run.err = testsupport::ProgramRun::Err::kWithOut;
    pid_t qx = testsupport::Start(run);
    // Until the fake decoder is ready (or QX ended without it).
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 6000 && !Exists("ready") && !ended; ++tries) {
      ended = waitpid(qx, &status, WNOHANG) == qx;
      usleep(10000);
    }
    ASSERT_FALSE(ended) << Read("run.out");
    if (!Exists("ready")) kill(qx, SIGKILL);
    ASSERT_TRUE(Exists("ready"));
    pid_t standin = std::atoi(Read("ready").c_str());
    ASSERT_GT(standin, 1);
    std::vector<fs::path> made;
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().rfind("quexor-", 0) == 0) made.push_back(e.path());
    ASSERT_EQ(made.size(), 1u);
    ASSERT_TRUE(fs::exists(made[0] / "DEEP/ER/STILL/PART.BIN"));
    ASSERT_TRUE(fs::is_symlink(made[0] / "LINK"));

    ASSERT_EQ(kill(standin, SIGTERM), 0);
    ASSERT_EQ(waitpid(qx, &status, 0), qx);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read("run.out");
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(tmp)) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(Read("keep/inside.txt"), "not theirs");
    EXPECT_FALSE(Exists("out/big.bin"));
  }
}

// The dash form's -r means "replace" to every program QX may run for ARC,
// also to ARC.EXE (whose letter form has "r" for running a member).
TEST_F(ProgramBacked, ArcDashLineThroughArcExeReplaces) {
  Write("src/run.bat", "echo ran > ran.txt\r\n");
  ASSERT_TRUE(Tool({"arc", "a", "../work/A.ARC", "a.txt", "run.bat"}));
  Write("bin/QX.CFG", "ARCU1=ARC.EXE\r\n");
  Write("out/a.txt", "old");
  RunResult r = Qx({"A.ARC", "D:\\OUT\\", "/R"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("out/a.txt"), SampleFiles().at("a.txt"));
  EXPECT_FALSE(Exists("out/ran.txt"));
  EXPECT_FALSE(Exists("work/ran.txt"));
}

}  // namespace
