// The lines QX's handlers build, as each personality's parser reads them.
#include <gtest/gtest.h>

#include "unpackers/lines/lines.h"
#include "unpackers/personalities.h"

namespace {

using unpack::Action;
using unpack::Existing;

struct LineCase {
  const char* program;
  const char* tail;
  Action action;
  bool withPaths;
  Existing existing;
  const char* password;
  const char* archive;
  const char* target;
  std::vector<std::string> specs;
};

const LineCase kLines[] = {
    // clang-format off
    // UNZIP kind: Action, " -s -C ", archive, specs.
    {"UNZIP.EXE", "  -s -C D:\\IN\\A.ZIP *.*", Action::kExtract, true, Existing::kKeep, "", "D:\\IN\\A.ZIP", "", {"*.*"}},
    {"UNZIP.EXE", " -v -s -C A.ZIP *.TXT", Action::kList, true, Existing::kKeep, "", "A.ZIP", "", {"*.TXT"}},
    {"UNZIP.EXE", " -p -s -C A.ZIP *.*", Action::kPrint, true, Existing::kKeep, "", "A.ZIP", "", {"*.*"}},
    {"UNZIP.EXE", " -t -s -C A.ZIP *.*", Action::kTest, true, Existing::kKeep, "", "A.ZIP", "", {"*.*"}},
    {"UNZIP.EXE", " -o -s -C A.ZIP *.*", Action::kExtract, true, Existing::kReplace, "", "A.ZIP", "", {"*.*"}},
    {"UNZIP.EXE", " -u -s -C A.ZIP *.*", Action::kExtract, true, Existing::kUpdate, "", "A.ZIP", "", {"*.*"}},
    {"UNZIP", " -o A.ZIP", Action::kExtract, true, Existing::kReplace, "", "A.ZIP", "", {}},  // /Q /R, redirection gone
    // PKUNZIP kind: Action[ -d], password, archive, specs.
    {"PKUNZIP.EXE", "  -d  A.ZIP *.*", Action::kExtract, true, Existing::kKeep, "", "A.ZIP", "", {"*.*"}},
    {"PKUNZIP.EXE", "   A.ZIP *.*", Action::kExtract, false, Existing::kKeep, "", "A.ZIP", "", {"*.*"}},
    {"PKUNZIP.EXE", " -v -d  A.ZIP *.*", Action::kList, true, Existing::kKeep, "", "A.ZIP", "", {"*.*"}},
    {"PKUNZIP.EXE", " -n -d  A.ZIP *.*", Action::kExtract, true, Existing::kUpdate, "", "A.ZIP", "", {"*.*"}},
    {"PKUNZIP.EXE", " -o -d -sPass.Word A.ZIP X\\ *.DOC", Action::kExtract, true, Existing::kReplace, "Pass.Word",
     "A.ZIP", "X\\", {"*.DOC"}},
    // RAR and UNRAR: Action, Options, Password, archive, specs.
    {"RAR.EXE", " x -c- -y   A.RAR *.*", Action::kExtract, true, Existing::kKeep, "", "A.RAR", "", {"*.*"}},
    {"RAR.EXE", " e -c- -y -o+ -pX A.RAR *.*", Action::kExtract, false, Existing::kReplace, "X", "A.RAR", "", {"*.*"}},
    {"RAR", " l -c- -y -std   -std A.RAR *.*", Action::kList, true, Existing::kKeep, "", "A.RAR", "", {"*.*"}},
    {"UNRAR.EXE", " t -c- -y -u  A.RAR *.*", Action::kTest, true, Existing::kUpdate, "", "A.RAR", "", {"*.*"}},
    {"RAR", " p -c- -y -std A.RAR *.*", Action::kPrint, true, Existing::kKeep, "", "A.RAR", "", {"*.*"}},
    // LHA kind, LHARK kind and LZS: Action, Options, archive, Target, specs.
    {"LHA.EXE", " e -p -a  A.LZH D:\\OUT\\ *.*", Action::kExtract, true, Existing::kKeep, "", "A.LZH", "D:\\OUT\\", {"*.*"}},
    {"LHA.EXE", " e  A.LZH  *.*", Action::kExtract, false, Existing::kKeep, "", "A.LZH", "", {"*.*"}},
    {"LHARK.EXE", " x -a -c -m1 A.LZH D: *.*", Action::kExtract, true, Existing::kReplace, "", "A.LZH", "D:", {"*.*"}},
    {"LHA", " v  A.LZS  *.*", Action::kList, false, Existing::kKeep, "", "A.LZS", "", {"*.*"}},
    {"LHA", " e -a -c -m1 A.LZS OUT\\ *.*", Action::kExtract, false, Existing::kReplace, "", "A.LZS", "OUT\\", {"*.*"}},
    {"LHA", " t  A.LZH ", Action::kTest, false, Existing::kKeep, "", "A.LZH", "", {}},
    // UNTGZ: Action, archive, specs ("*.*" emptied by QX).
    {"UNTGZ.EXE", " -y A.TGZ ", Action::kExtract, true, Existing::kReplace, "", "A.TGZ", "", {}},
    {"UNTGZ", " -l -y A.TGZ  >PRN", Action::kList, true, Existing::kReplace, "", "A.TGZ", "", {">PRN"}},
    {"UNTGZ.EXE", " -t -y A.GZ README", Action::kTest, true, Existing::kReplace, "", "A.GZ", "", {"README"}},
    // ARJ: Action, Options, Password, archive, specs ("*.*" emptied by QX).
    {"ARJ.EXE", " x   D:\\IN\\A.ARJ ", Action::kExtract, true, Existing::kKeep, "", "D:\\IN\\A.ARJ", "", {}},
    {"ARJ.EXE", " e  -jyyco -v -gSecret A.ARJ *.TXT", Action::kExtract, false, Existing::kReplace, "Secret", "A.ARJ", "",
     {"*.TXT"}},
    {"ARJ", " x  -u  A.ARJ ", Action::kExtract, true, Existing::kUpdate, "", "A.ARJ", "", {}},
    {"ARJ", " l   -v  A.ARJ ", Action::kList, true, Existing::kKeep, "", "A.ARJ", "", {}},
    {"ARJ.EXE", " p   A.ARJ \\*.TXT", Action::kPrint, true, Existing::kKeep, "", "A.ARJ", "", {"\\*.TXT"}},
    {"ARJ.EXE", " t   A.ARJ ", Action::kTest, true, Existing::kKeep, "", "A.ARJ", "", {}},
    // PKUNPAK (dash form): Action, Password, archive, specs; ARC.EXE takes it too.
    {"PKUNPAK.EXE", "  A.ARC *.*", Action::kExtract, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    {"PKUNPAK.EXE", " -r -gPw A.ARC *.*", Action::kExtract, true, Existing::kReplace, "Pw", "A.ARC", "", {"*.*"}},
    {"PKUNPAK", " -n  A.ARC *.*", Action::kExtract, true, Existing::kUpdate, "", "A.ARC", "", {"*.*"}},
    {"PKUNPAK.EXE", " -v  A.ARC *.*", Action::kList, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    {"PKUNPAK.EXE", " -p  A.ARC *.*", Action::kPrint, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    {"ARC.EXE", " -t  A.ARC *.*", Action::kTest, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    {"ARC.EXE", " -r  A.ARC *.*", Action::kExtract, true, Existing::kReplace, "", "A.ARC", "", {"*.*"}},
    // ARC (letter form): Action, Options, Password, archive, specs.
    {"ARC.EXE", " x   A.ARC *.*", Action::kExtract, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    {"ARC.EXE", " e -o -gPw A.ARC *.*", Action::kExtract, false, Existing::kReplace, "Pw", "A.ARC", "", {"*.*"}},
    {"ARC", " l   A.ARC *.*", Action::kList, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    {"ARC.EXE", " p   A.ARC *.*", Action::kPrint, true, Existing::kKeep, "", "A.ARC", "", {"*.*"}},
    // PAK: Action, Options, archive, specs.
    {"PAK.EXE", " e /i  A.PAK *.*", Action::kExtract, true, Existing::kKeep, "", "A.PAK", "", {"*.*"}},
    {"PAK.EXE", " e /wa A.PAK *.*", Action::kExtract, false, Existing::kReplace, "", "A.PAK", "", {"*.*"}},
    {"PAK.EXE", " e /i /wo A.PAK *.*", Action::kExtract, true, Existing::kUpdate, "", "A.PAK", "", {"*.*"}},
    {"PAK", " v  A.PAK *.*", Action::kList, false, Existing::kKeep, "", "A.PAK", "", {"*.*"}},
    {"PAK.EXE", " t  A.PAK *.*", Action::kTest, false, Existing::kKeep, "", "A.PAK", "", {"*.*"}},
    {"PAK.EXE", " p  A.PAK *.*", Action::kPrint, false, Existing::kKeep, "", "A.PAK", "", {"*.*"}},
    // LZOP: Action, Options, archive; always under the stored name alone.
    {"LZOP.EXE", " -d -v A.LZO", Action::kExtract, false, Existing::kKeep, "", "A.LZO", "", {}},
    {"LZOP.EXE", " -d -f A.LZO", Action::kExtract, false, Existing::kReplace, "", "A.LZO", "", {}},
    {"LZOP", " -l -q A.LZO", Action::kList, false, Existing::kKeep, "", "A.LZO", "", {}},
    {"LZOP.EXE", " -t -v A.LZO", Action::kTest, false, Existing::kKeep, "", "A.LZO", "", {}},
    // VEX: Action, Options, Password, archive, specs.
    {"VEX.EXE", " x -r -c- -y  A.VEX ", Action::kExtract, true, Existing::kKeep, "", "A.VEX", "", {}},
    {"VEX.EXE", " e -r -yo -pSecret A.VEX *.TXT", Action::kExtract, false, Existing::kReplace, "Secret", "A.VEX", "",
     {"*.TXT"}},
    {"VEX", " l -r -c- -y  A.VEX *.TXT", Action::kList, true, Existing::kKeep, "", "A.VEX", "", {"*.TXT"}},
    {"VEX.EXE", " t -r -c- -y  A.VEX ", Action::kTest, true, Existing::kKeep, "", "A.VEX", "", {}},
    // clang-format on
};

TEST(UnpackerLines, EachHandlerLineReadsAsItsRequest) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(std::string(c.program) + c.tail);
    const unpack::Personality* p = unpack::FindPersonality(c.program);
    ASSERT_NE(p, nullptr);
    unpack::Request rq;
    std::string error;
    ASSERT_TRUE(p->parse(unpack::SplitTail(c.tail), rq, error)) << error;
    EXPECT_EQ(rq.action, c.action);
    EXPECT_EQ(rq.withPaths, c.withPaths);
    EXPECT_EQ(rq.existing, c.existing);
    EXPECT_EQ(rq.password, c.password);
    EXPECT_EQ(rq.archive, c.archive);
    EXPECT_EQ(rq.target, c.target);
    EXPECT_EQ(rq.specs, c.specs);
  }
}

// Every plain word after UNZIP's -x is an exclusion, also before -d; the
// archive stays the first plain word.
TEST(UnpackerLines, UnzipExclusionsFollowDashX) {
  const struct {
    const char* tail;
    std::vector<std::string> specs, excluded;
  } kCases[] = {
      {" -o A.ZIP *.* -x *.TXT SUB\\* -d OUT", {"*.*"}, {"*.TXT", "SUB\\*"}},
      {" -x A.ZIP *.TXT", {}, {"*.TXT"}},
      {" -ox A.ZIP", {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.tail);
    unpack::Request rq;
    std::string error;
    ASSERT_TRUE(unpack::FindPersonality("UNZIP")->parse(unpack::SplitTail(c.tail), rq, error)) << error;
    EXPECT_EQ(rq.archive, "A.ZIP");
    EXPECT_EQ(rq.specs, c.specs);
    EXPECT_EQ(rq.excluded, c.excluded);
  }
}

TEST(UnpackerLines, LinesAProgramDoesNotTakeAreRefused) {
  const struct {
    const char* program;
    const char* tail;
  } kBad[] = {{"UNZIP", " -k A.ZIP"},  {"UNZIP", " -o"},        {"PKUNZIP", " -z A.ZIP"},
              {"RAR", " a A.RAR x"},   {"RAR", " x -zz A.RAR"}, {"LHA", " a A.LZH x"},
              {"LHA", " e -q9 A.LZH"}, {"UNTGZ", " -k A.TGZ"},  {"UNTGZ", ""},
              {"ARJ", " a A.ARJ x"},   {"ARJ", " x -z A.ARJ"},  {"PKUNPAK", " -z A.ARC"},
              {"ARC", " r A.ARC"},     {"ARC", " a A.ARC X"},   {"PAK", " a A.PAK X"},
              {"PAK", " e /q A.PAK"},  {"LZOP", " A.LZO"},      {"LZOP", " -d A.LZO B.LZO"},
              {"VEX", " a A.VEX X"},   {"VEX", " x -zz A.VEX"}};
  for (const auto& c : kBad) {
    SCOPED_TRACE(std::string(c.program) + c.tail);
    const unpack::Personality* p = unpack::FindPersonality(c.program);
    ASSERT_NE(p, nullptr);
    unpack::Request rq;
    std::string error;
    EXPECT_FALSE(p->parse(unpack::SplitTail(c.tail), rq, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(UnpackerLines, PersonalityFollowsTheProgramName) {
  EXPECT_STREQ(unpack::FindPersonality("/opt/q/lib/quexor/unpack/pkunzip")->name, "PKUNZIP");
  EXPECT_STREQ(unpack::FindPersonality("C:\\TOOLS\\UNRAR.EXE")->name, "UNRAR");
  EXPECT_STREQ(unpack::FindPersonality("Untgz.exe")->name, "UNTGZ");
  EXPECT_EQ(unpack::FindPersonality("standin"), nullptr);
  EXPECT_STREQ(unpack::FindPersonality("zoo.exe")->name, "ZOO");
  EXPECT_EQ(unpack::FindPersonality("HA.EXE"), nullptr);
}

}  // namespace
