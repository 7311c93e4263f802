// Command lines through the real qx: the archive type comes from the file's
// contents, the program from QX.CFG, and the recorder shows the tail it was
// started with and where.
#include <gtest/gtest.h>

#include <string>

#include "tests/qx/dispatch/qx_run.h"

namespace {

struct QxLineCase {
  const char* name;
  const char* archive;
  std::string content;
  const char* tool;  // host name in tools/, configured under key
  const char* key;   // QX.CFG key
  std::vector<std::string> words;
  const char* tail;  // the tail the program was started with; {WORK}
                     // stands for the DOS name of work/ (QX starts on C:)
  const char* cwd;   // relative to the tree
};

const std::string kPad(40, '\0');

const QxLineCase kQxCases[] = {
    // clang-format off
    {"zip_pkunzip_view", "A.ZIP", std::string("PK\x03\x04", 4) + kPad, "pkunzip", "ZIPU1",
     {"A.ZIP", "/V"}, "-v -d  A.ZIP *.*", "work"},
    {"zip_unzip_specs_target", "A.ZIP", std::string("PK\x03\x04", 4) + kPad, "unzip", "ZIPU1",
     {"A.ZIP", "*.TXT", "*.DOC", "D:\\OUT\\"}, " -s -C {WORK}\\A.ZIP  *.TXT *.DOC", "out"},
    {"arj_replace", "T.ARJ", std::string("\x60\xEA", 2) + kPad, "arj", "ARJU1",
     {"T.ARJ", "/R"}, "x  -jyyco  T.ARJ ", "work"},
    {"jar_volume", "X.J01", std::string(14, 'j') + std::string("\x1A" "Jar\x1B\x00", 6) + kPad, "jar16", "JRU1",
     {"X.J01", "/G0pen"}, "x -y -v -g0pen X.J01 *.* ", "work"},
    {"rar_view", "R.RAR", "Rar!" + kPad, "rar", "RARU1", {"R.RAR", "/V"}, "l -c- -y -std   R.RAR *.*", "work"},
    {"archive_without_extension", "PLAIN", std::string("PK\x03\x04", 4) + kPad, "pkunzip", "ZIPU1",
     {"PLAIN", "/N"}, "  PLAIN. *.*", "work"},
    // clang-format on
};

// The DOS name of a host directory on drive C: (the host root).
std::string DosNameOnC(const std::string& host) {
  std::string name = "C:";
  for (char ch : host) name += ch == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

class QxLines : public QxRun, public ::testing::WithParamInterface<QxLineCase> {};

TEST_P(QxLines, StartsTheProgramWithItsLine) {
  const QxLineCase& c = GetParam();
  Write(std::string("work/") + c.archive, c.content);
  Tool(c.tool);
  std::string dosName = std::string("D:\\TOOLS\\") + c.tool + ".EXE";
  Config({"; unpackers of the test", std::string(c.key) + "=" + dosName});
  QxResult r = Qx(c.words);
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::vector<ToolRecord> log = Log();
  ASSERT_EQ(log.size(), 1u) << r.out;
  EXPECT_EQ(log[0].program, c.tool);
  std::string tail = c.tail;
  std::size_t at = tail.find("{WORK}");
  if (at != std::string::npos) tail.replace(at, 6, DosNameOnC(Host("work")));
  EXPECT_EQ(log[0].tail, tail);
  EXPECT_EQ(log[0].parent, "qx");
  EXPECT_EQ(Found(c.cwd), log[0].cwd);
}

INSTANTIATE_TEST_SUITE_P(Qx, QxLines, ::testing::ValuesIn(kQxCases),
                         [](const ::testing::TestParamInfo<QxLineCase>& info) { return std::string(info.param.name); });

}  // namespace
