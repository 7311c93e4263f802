// The process record: the environment block as variables change.
#include <gtest/gtest.h>

#include <string>

#include "dos/session/process.h"

namespace {

TEST(Startup, EnvironmentBlockInProcess) {
  dos::SetEnv("ZZTEST", "1");
  std::string v;
  ASSERT_TRUE(dos::GetEnv("ZZTEST", v));
  EXPECT_EQ(v, "1");
  const auto& block = dos::EnvironmentBlock();
  std::string s(block.begin(), block.end());
  size_t end = s.find(std::string("\0\0", 2));
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(s[end + 2], '\x01');
  EXPECT_EQ(s[end + 3], '\0');
  EXPECT_EQ(s.substr(end + 4), dos::ProgramPath() + std::string(1, '\0'));
  dos::SetEnv("ZZTEST", "");
  EXPECT_FALSE(dos::GetEnv("ZZTEST", v));
}

}  // namespace
