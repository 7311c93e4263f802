// Encrypted files: the password questions and the masked line input.
#include "e2e_support.h"

namespace vextest {
namespace {

using PasswordTest = DevexTree;

const char kPrompt[] = "\n  Enter password: ";
const char kUseCurrent[] = "\n Found encrypted file. Use current password? (Yes,Always,No,Cancel) ";

TEST_F(PasswordTest, TypedPasswordDecryptsBothMethods) {
  Build("P.VEX", {Secret("ONE.TXT", SampleText(20000), "sesame"), Secret("TWO.BIN", "stored secret", "sesame", 0)});
  RunOptions keys;
  keys.keys = "sesame\ry";
  RunResult r = Run({"x", "P", "OUT"}, keys);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\n Found encrypted file: "), std::string::npos);
  EXPECT_EQ(Count(r.output, kPrompt), 1);
  EXPECT_EQ(Count(r.output, kUseCurrent), 1);
  EXPECT_EQ(r.output.find("sesame"), std::string::npos);  // the typed password is not echoed
  EXPECT_EQ(Read("out/one.txt"), SampleText(20000));
  EXPECT_EQ(Read("out/two.bin"), "stored secret");
}

TEST_F(PasswordTest, LineEditingAndQuestions) {
  std::string longest(56, 'k');
  struct Case {
    const char* what;
    std::string password;
    std::string keys;
    int prompts;
    int crcOk;
    int exitCode;
  } cases[] = {
      {"empty line asks again", "abc", "\r\rabc\r", 3, 1, 0},
      {"backspace", "secret", "secrex\bt\r", 1, 1, 0},
      {"56 characters, the 57th is dropped", longest, longest + "zz\r", 1, 1, 0},
      {"wrong password", "right", "wrong\r", 1, 0, 2},
      {"ESC while typing", "abc", "ab\x1b", 1, 0, 255},
  };
  for (const Case& c : cases) {
    SetUp();
    Build("P.VEX", {Secret("F.TXT", SampleText(3000), c.password)});
    RunOptions keys;
    keys.keys = c.keys;
    RunResult r = Run({"x", "P", "OUT"}, keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << r.output;
    EXPECT_EQ(Count(r.output, kPrompt), c.prompts) << c.what;
    EXPECT_EQ(Count(r.output, "          CRC OK"), c.crcOk) << c.what;
    if (c.crcOk == 0 && c.exitCode == 2) {
      EXPECT_NE(r.output.find("          CRC-check error"), std::string::npos) << c.what;
    }
    TearDown();
  }
  SetUp();
}

TEST_F(PasswordTest, CurrentPasswordQuestion) {
  struct Case {
    const char* what;
    std::string keys;
    int prompts;
    int questions;
    int crcOk;
    int exitCode;
  } cases[] = {
      {"Yes keeps the key", "one\ryy", 1, 2, 3, 0},
      {"Always asks no more", "one\ra", 1, 1, 3, 0},
      {"No asks for a new one", "one\rnone\ry", 2, 2, 3, 0},
      {"Cancel ends the run", "one\rc", 1, 1, 1, 255},
  };
  for (const Case& c : cases) {
    SetUp();
    Build("P.VEX", {Secret("A.TXT", "a", "one"), Secret("B.TXT", "b", "one"), Secret("C.TXT", "c", "one")});
    RunOptions keys;
    keys.keys = c.keys;
    RunResult r = Run({"x", "P", "OUT"}, keys);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << r.output;
    EXPECT_EQ(Count(r.output, kPrompt), c.prompts) << c.what;
    EXPECT_EQ(Count(r.output, kUseCurrent), c.questions) << c.what;
    EXPECT_EQ(Count(r.output, "          CRC OK"), c.crcOk) << c.what;
    TearDown();
  }
  SetUp();
}

}  // namespace
}  // namespace vextest
