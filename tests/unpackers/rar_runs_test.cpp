// RAR through the stand-ins: self-extractors, RAR 5 told by its whole
// signature, damage and volumes, Unicode names, and what libarchive
// refuses going to a host unrar (a fake one here: Debian's is non-free).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/unpackers/pty_run.h"
#include "tests/unpackers/rar_fixture.h"
#include "tests/unpackers/standin_tree.h"

namespace {

using Files = std::map<std::string, std::string>;

const Files kTwo = {{"a.txt", "hello world\n"}, {"sub/b.txt", std::string(3000, 'x')}};

class Rar : public StandInTree {
 protected:
  // A fake unrar in bin-fake/ that writes the given files into the
  // directory it is given last and notes its arguments in fake.args. Given
  // -p alone it asks for the password on its terminal, as unrar does, and
  // notes the answer in fake.pw.
  std::map<std::string, std::string> FakeUnrar(const Files& writes) const {
    std::string script = "#!/bin/sh\necho \"$@\" > '" + Host("fake.args") + "'\nfor last; do :; done\n" +
                         "for a; do [ \"$a\" = -p ] || continue\n"
                         "  printf 'Enter password (will not be echoed): ' >/dev/tty; stty -echo </dev/tty\n"
                         "  IFS= read -r pw </dev/tty; stty echo </dev/tty; echo \"$pw\" > '" +
                         Host("fake.pw") + "'\ndone\n";
    for (const auto& [name, bytes] : writes) {
      Write("fake-src/" + name, bytes);
      std::size_t slash = name.rfind('/');
      if (slash != std::string::npos) script += "mkdir -p \"$last/" + name.substr(0, slash) + "\"\n";
      script += "cp '" + Host("fake-src/" + name) + "' \"$last/" + name + "\"\n";
    }
    Write("bin-fake/unrar", script);
    chmod(Host("bin-fake/unrar").c_str(), 0755);
    return {{"PATH", Host("bin-fake") + ":/usr/bin:/bin"}};
  }
  static std::map<std::string, std::string> NoUnrar() { return {{"PATH", "/usr/bin:/bin"}}; }
};

// Data in front of the archive: a stub without MZ, and a DOS program.
TEST_F(Rar, SelfExtractorsUnpackThroughQx) {
  std::string mz(30000, '\0');
  mz[0] = 'M', mz[1] = 'Z', mz[2] = 0x40, mz[4] = 1;
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"SFX4.EXE", std::string(40000, 'J') + StoredRar(kTwo)},
      {"SFX5.EXE", mz + StoredRar5(kTwo)},
  };
  for (const Case& c : cases) {
    Write(std::string("work/") + c.file, c.bytes);
    RunResult r = Qx({c.file, std::string(c.file, 4) + "\\"});
    EXPECT_EQ(r.exitCode, 0) << c.file << r.out;
    EXPECT_EQ(FilesIn(std::string("work/") + std::string(c.file, 4)), kTwo) << c.file << r.out;
  }
}

// RAR 5 is told by its whole signature: a first file header whose CRC has
// 74h as its third byte (the RAR 1.5-4 file block type) is read as RAR 5.
TEST_F(Rar, Rar5WhoseHeaderCrcLooksLikeARar4Block) {
  std::string archive;
  std::size_t endLen = StoredRar5({}).size() - Rar5Start().size();
  std::size_t second = StoredRar5({{"a.txt", "data"}}).size() - endLen;
  for (int n = 0; n < 5000; ++n) {
    archive = StoredRar5({{"a.txt", "data"}, {"b" + std::to_string(n) + ".txt", "data"}});
    if (static_cast<unsigned char>(archive[second + 2]) == 0x74) break;
  }
  ASSERT_EQ(static_cast<unsigned char>(archive[second + 2]), 0x74);
  Write("work/A.RAR", archive);
  RunResult r = StandIn("unrar", {"x", "A.RAR"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  RunResult list = StandIn("unrar", {"l", "A.RAR"});
  EXPECT_NE(list.out.find("Stored"), std::string::npos) << list.out;
}

// A damaged RAR 5 member and one that goes on in a volume that is not here
// fail with RAR's check code; the good member is written, nothing else.
TEST_F(Rar, Rar5DamageAndMissingVolumes) {
  std::string damaged = StoredRar5(kTwo);
  damaged[damaged.size() - 100] ^= 0x20;  // in sub/b.txt's data
  Write("work/D.RAR", damaged);
  Write("work/V.RAR", StoredRar5(kTwo, 0x01, true));
  for (const char* archive : {"D.RAR", "V.RAR"}) {
    RunResult r = StandIn("unrar", {"x", archive, "OUT\\"});
    EXPECT_EQ(r.exitCode, 3) << archive << r.out;
    EXPECT_EQ(FilesIn("work/OUT"), (Files{{"a.txt", "hello world\n"}})) << archive << r.out;
  }
  EXPECT_EQ(StandIn("unrar", {"t", "V.RAR"}).exitCode, 3);
}

// Names in RAR's Unicode packing: unpacked under the Unicode name where
// code page 437 has its characters, with "_" where it has none.
TEST_F(Rar, UnicodeNamesDecode) {
  Write("work/U.RAR", StoredRar4({{"Gr\x81\xE1"
                                   "e.txt",
                                   "1", u"Grüße.txt"},
                                  {"Privet.txt", "2", u"Приветы.txt"},
                                  {"\xE0"
                                   "b.txt",
                                   "3", u"αβ.txt"}}));
  RunResult r = StandIn("unrar", {"x", "U.RAR", "OUT\\"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(FilesIn("work/OUT"), (Files{{"Grüße.txt", "1"}, {"_______.txt", "2"}, {"α_.txt", "3"}}));
}

// Encrypted members: libarchive has no RAR cipher, so unrar decodes them,
// checked against the stored CRC; without unrar the message names it.
TEST_F(Rar, EncryptedMembersGoToUnrar) {
  Write("work/E.RAR", StoredRar4({{"a.txt", "hello world\n", {}}, {"sub/b.txt", std::string(3000, 'x'), {}}}, 0, 0x04));
  RunResult none = StandIn("unrar", {"x", "-psecret", "E.RAR", "OUT\\"}, NoUnrar());
  EXPECT_EQ(none.exitCode, 3) << none.out;
  EXPECT_NE(none.out.find("Debian's non-free package unrar"), std::string::npos) << none.out;
  EXPECT_FALSE(Exists("work/OUT/a.txt"));

  RunResult noPassword = StandIn("unrar", {"x", "E.RAR", "OUT\\"}, FakeUnrar(kTwo));
  EXPECT_EQ(noPassword.exitCode, 11) << noPassword.out;

  RunResult good = StandIn("unrar", {"x", "-psecret", "E.RAR", "OUT\\"}, FakeUnrar(kTwo));
  EXPECT_EQ(good.exitCode, 0) << good.out;
  EXPECT_EQ(FilesIn("work/OUT"), kTwo);
  // The password reaches unrar at its question, never on its command line.
  std::string args = Read("fake.args");
  EXPECT_EQ(args.rfind("x -y -o+ -p -- ", 0), 0u) << args;
  EXPECT_EQ(args.find("secret"), std::string::npos) << args;
  EXPECT_EQ(Read("fake.pw"), "secret\n");

  // What unrar wrote with a wrong password fails the CRC: the file stays.
  Write("work/OUT/a.txt", "mine");
  RunResult wrong = StandIn("unrar", {"x", "-o+", "-pwrong", "E.RAR", "OUT\\"},
                            FakeUnrar({{"a.txt", "garbage\n"}, {"sub/b.txt", "?"}}));
  EXPECT_EQ(wrong.exitCode, 11) << wrong.out;
  EXPECT_EQ(Read("work/OUT/a.txt"), "mine");
  EXPECT_EQ(Read("fake.pw"), "wrong\n");
}

// Typed at the stand-in's question on a terminal, the password reaches
// unrar at unrar's own question, on a terminal of the stand-in's.
TEST_F(Rar, APasswordTypedAtTheQuestionGoesToUnrarsQuestion) {
  Write("work/E.RAR", StoredRar4({{"a.txt", "hello world\n", {}}, {"sub/b.txt", std::string(3000, 'x'), {}}}, 0, 0x04));
  PtyRun run;
  ASSERT_TRUE(run.Start(*this, {"E.RAR", "D:\\OUT\\"}, FakeUnrar(kTwo)));
  ASSERT_TRUE(run.WaitFor("Password for")) << run.Output();
  run.Type("secret\r");
  int status = run.End(60);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << run.Output();
  EXPECT_EQ(FilesIn("out"), kTwo);
  EXPECT_EQ(Read("fake.pw"), "secret\n");
  EXPECT_EQ(Read("fake.args").find("secret"), std::string::npos) << Read("fake.args");
}

// A solid archive's packed members go to unrar when it is there.
TEST_F(Rar, SolidArchivesGoToUnrar) {
  std::string archive = StoredRar4({{"a.txt", "hello world\n", {}}}, 0x08);
  std::size_t method = archive.find("a.txt") - 7;  // the method byte before the name size and attributes
  ASSERT_EQ(archive[method], 0x30);
  archive[method] = 0x33;  // "normal": data only a decoder of that method reads
  // Mend the file header's CRC.
  std::size_t h = 7 + 13;
  std::size_t size = static_cast<unsigned char>(archive[h + 5]) | static_cast<unsigned char>(archive[h + 6]) << 8;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = h + 2; i < h + size; ++i) {
    crc ^= static_cast<unsigned char>(archive[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc = ~crc;
  archive[h] = static_cast<char>(crc & 0xFF), archive[h + 1] = static_cast<char>((crc >> 8) & 0xFF);
  Write("work/S.RAR", archive);
  RunResult r = StandIn("unrar", {"x", "S.RAR", "OUT\\"}, FakeUnrar({{"a.txt", "hello world\n"}}));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(Read("work/OUT/a.txt"), "hello world\n");
  RunResult none = StandIn("unrar", {"x", "S.RAR", "OUT2\\"}, NoUnrar());
  EXPECT_NE(none.exitCode, 0) << none.out;
  EXPECT_NE(none.out.find("unrar"), std::string::npos) << none.out;
}

}  // namespace
