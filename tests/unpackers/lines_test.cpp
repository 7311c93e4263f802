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
};

TEST(Lines, EachHandlerLineReadsAsItsRequest) {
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

TEST(Lines, LinesAProgramDoesNotTakeAreRefused) {
  const struct {
    const char* program;
    const char* tail;
  } kBad[] = {{"UNZIP", " -k A.ZIP"}, {"UNZIP", " -o"},        {"PKUNZIP", " -z A.ZIP"}, {"RAR", " a A.RAR x"},
              {"RAR", " x -zz A.RAR"}, {"LHA", " a A.LZH x"}, {"LHA", " e -q9 A.LZH"}, {"UNTGZ", " -k A.TGZ"},
              {"UNTGZ", ""}};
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

TEST(Lines, PersonalityFollowsTheProgramName) {
  EXPECT_STREQ(unpack::FindPersonality("/opt/q/lib/quexor/unpack/pkunzip")->name, "PKUNZIP");
  EXPECT_STREQ(unpack::FindPersonality("C:\\TOOLS\\UNRAR.EXE")->name, "UNRAR");
  EXPECT_STREQ(unpack::FindPersonality("Untgz.exe")->name, "UNTGZ");
  EXPECT_EQ(unpack::FindPersonality("standin"), nullptr);
  EXPECT_EQ(unpack::FindPersonality("ZOO.EXE"), nullptr);
}

}  // namespace
