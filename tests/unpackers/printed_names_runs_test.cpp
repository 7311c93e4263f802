// Member names that hold terminal control sequences never reach the terminal
// raw: QX's report, the stand-ins' lists, tests and extraction lines, and
// DEVEX behind the VEX stand-in show each control character as "?".
#include <gtest/gtest.h>

#include <string>

#include "standin_tree.h"

namespace {

using PrintedNames = StandInTree;

const std::string kHostile = "a\x1b]2;PWNED\x07\x1b[2J.txt";

TEST_F(PrintedNames, ControlCharactersInMemberNamesAreShownAsQuestionMarks) {
  Write("src/" + kHostile, "hostile name\n");
  Write("src/ok.txt", "fine\n");
  ASSERT_TRUE(Tool({"zip", "-q", "-X", "../work/A.ZIP", kHostile, "ok.txt"}));
  ASSERT_TRUE(Tool({VEXWRITE_BIN, "../work/B.VEX", kHostile, "ok.txt"}));
  struct Case {
    std::vector<std::string> words;
  } cases[] = {
      {{"A.ZIP", "/T"}}, {{"A.ZIP", "/V"}}, {{"A.ZIP", "D:\\OUT\\"}},        {{"A.ZIP", "D:\\OUT\\"}},  // then skipped
      {{"B.VEX", "/T"}}, {{"B.VEX", "/V"}}, {{"B.VEX", "D:\\VOUT\\", "/R"}},
  };
  for (const Case& c : cases) {
    const std::string what = c.words[0] + " " + c.words[1];
    const RunResult r = Qx(c.words);
    EXPECT_NE(r.out.find("PWNED"), std::string::npos) << what << "\n" << r.out;  // the name is shown
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << what << "\n" << r.out;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << what << "\n" << r.out;
  }
}

}  // namespace
