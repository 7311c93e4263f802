// Master environment block operations on blocks built in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hutch/master_env.h"

namespace {

// A block of the given size holding the entries, the rest zero.
struct Block {
  std::vector<std::uint8_t> bytes;
  Block(std::initializer_list<std::string> entries, int size) : bytes(size, 0) {
    int p = 0;
    for (const std::string& e : entries) {
      std::memcpy(bytes.data() + p, e.data(), e.size());
      p += static_cast<int>(e.size()) + 1;
    }
    masterEnv.block = bytes.data();
    masterEnv.size = static_cast<std::uint16_t>(size);
  }
  ~Block() { masterEnv = MasterEnv(); }
  std::string Text() const {  // the used part, zero bytes shown as '|'
    std::string s;
    for (int i = 0; i < EnvUsed() + 1; ++i) s += bytes[i] ? static_cast<char>(bytes[i]) : '|';
    return s;
  }
};

TEST(MasterEnv, FindsWholeNamesOnly) {
  Block b({"ADIRX=1", "ADIR=C:\\SRC", "PATH=C:\\"}, 64);
  EXPECT_EQ(FindEnvVar("ADIR"), 8);
  EXPECT_EQ(FindEnvVar("adir="), 8);
  EXPECT_EQ(FindEnvVar("AD"), -1);
  EXPECT_EQ(GetMasterVar("ADIR"), "C:\\SRC");
  EXPECT_EQ(GetMasterVar("NONE"), "");
}

TEST(MasterEnv, ReplacementMovesToTheEnd) {
  Block b({"A=1", "HUTCH=OLD", "B=2"}, 64);
  ASSERT_TRUE(SetMasterVar("hutch", "NEW"));
  EXPECT_EQ(b.Text(), "A=1|B=2|HUTCH=NEW||");
  ASSERT_TRUE(SetMasterVar("HUTCH", "NEWER"));
  EXPECT_EQ(b.Text(), "A=1|B=2|HUTCH=NEWER||");
  // The rest of the block is zero.
  for (int i = EnvUsed(); i < 64; ++i) EXPECT_EQ(b.bytes[i], 0) << i;
}

TEST(MasterEnv, EmptyValueRemoves) {
  Block b({"AEXT=.ZIP", "X=1"}, 32);
  ASSERT_TRUE(SetMasterVar("AEXT", ""));
  EXPECT_EQ(b.Text(), "X=1||");
  EXPECT_EQ(FindEnvVar("AEXT"), -1);
}

TEST(MasterEnv, ExactFitSucceedsOneMoreFails) {
  // size 16, used 4 ("X=1" and its zero): N + k must be <= size + L - 1 - U = 11.
  {
    Block b({"X=1"}, 16);
    ASSERT_TRUE(SetMasterVar("AB", "1234567"));  // N = 3 + 7 = 10, k = 1: U + N + k = 15
    EXPECT_EQ(b.Text(), "X=1|AB=1234567||");
    EXPECT_EQ(b.bytes[15], 0);
  }
  {
    Block b({"X=1"}, 16);
    EXPECT_FALSE(SetMasterVar("AB", "12345678"));
    EXPECT_EQ(b.Text(), "X=1||");
  }
  {
    // Replacing counts the old entry's room: L = 10 frees its bytes.
    Block b({"AB=1234567"}, 16);
    EXPECT_TRUE(SetMasterVar("AB", "12345678901"));  // U 11 + N 14 + 0 = 25 < 16 + 10
    EXPECT_EQ(b.Text(), "AB=12345678901||");
  }
}

TEST(MasterEnv, FreeSpace) {
  Block b({"X=1"}, 34);
  EXPECT_EQ(EnvUsed(), 4);
  EXPECT_EQ(EnvFree(), 29);
  masterEnv = MasterEnv();
  EXPECT_EQ(EnvFree(), 0);
  EXPECT_FALSE(SetMasterVar("A", "1"));
  EXPECT_EQ(GetMasterVar("A"), "");
}

}  // namespace
