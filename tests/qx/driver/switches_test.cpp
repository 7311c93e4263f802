// The driver's reading of the command line: parameters, switches, /B and
// /G values, target path and file specifications, archive names and the
// mail filter.
#include <gtest/gtest.h>

#include <string>

#include "common/strings.h"
#include "qx/driver/driver.h"
#include "qx/job.h"

namespace {

TEST(Parameters, BlankSeparated) {
  const ShortString tail(" A.ZIP  \\*.TXT\t/R");
  EXPECT_EQ(ParamCount(tail), 3);
  EXPECT_EQ(ParamStr(1, tail), "A.ZIP");
  EXPECT_EQ(ParamStr(3, tail), "/R");
  EXPECT_EQ(ParamStr(4, tail), "");
  EXPECT_EQ(ParamCount(""), 0);
  EXPECT_EQ(ParamCount("   "), 0);
}

TEST(Usage, OnlyNoParameterOrFirstSlashQuestionMark) {
  EXPECT_TRUE(WantsUsage(""));
  EXPECT_TRUE(WantsUsage(" "));
  EXPECT_TRUE(WantsUsage(" /?"));
  EXPECT_TRUE(WantsUsage(" /? A.ZIP"));
  EXPECT_FALSE(WantsUsage(" A.ZIP /?"));
  EXPECT_FALSE(WantsUsage(" /?X"));
}

TEST(Switches, AnywhereInTheTailAndViewPrintTestRules) {
  SetSwitches(UpperText(" a.zip /r/q /x"));
  EXPECT_TRUE(options.Replace);
  EXPECT_TRUE(options.Quiet);
  EXPECT_TRUE(options.SwapAllowed);
  EXPECT_EQ(options.SwapMethods, 0x0207);
  EXPECT_FALSE(options.DeleteArchive);

  SetSwitches(" A.ZIP /V /P /T");
  EXPECT_TRUE(options.ViewContents);
  EXPECT_FALSE(options.PrintFiles);
  EXPECT_FALSE(options.TestArchive);
  EXPECT_EQ(options.SwapMethods, 0);

  SetSwitches(" A.ZIP /P /T");
  EXPECT_TRUE(options.PrintFiles);
  EXPECT_FALSE(options.TestArchive);
  EXPECT_FALSE(options.ViewContents);

  SetSwitches(" A.ZIP /T");
  EXPECT_TRUE(options.TestArchive);

  // A password that itself contains /D switches /D on as well.
  SetSwitches(UpperText(" A.ZIP /Gab/dc"));
  EXPECT_TRUE(options.PasswordGiven);
  EXPECT_TRUE(options.DeleteArchive);
}

TEST(SwitchValues, BadArchiveDir) {
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /BC:\\BAD\\"), "C:\\BAD");
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /BC:\\BAD\\ /X"), "C:\\BAD");
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /BC:\\BAD/X"), "C:\\BAD");
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /BC:\\ /X"), "C:\\");
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /B /X"), "");
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /B"), "");
  EXPECT_EQ(BadArchiveDirFrom(" A.ZIP /BX /BY"), "X");
}

TEST(SwitchValues, PasswordKeepsItsCase) {
  const ShortString typed(" a.zip /GSecRet /x");
  EXPECT_EQ(PasswordFrom(typed, UpperText(typed)), "SecRet");
  const ShortString last(" a.zip /x /gSecRet/D");
  EXPECT_EQ(PasswordFrom(last, UpperText(last)), "SecRet/D");
  const ShortString none(" a.zip /G");
  EXPECT_EQ(PasswordFrom(none, UpperText(none)), "");
}

TEST(TargetAndFileSpecs, WordsBeforeTheFirstSwitch) {
  struct Case {
    const char* upperTail;
    const char* target;
    const char* fileSpecs;
    const char* argText;
  } cases[] = {
      {" *.ZIP C:\\OUT\\ /R", "C:\\OUT\\", "*.*", " *.ZIP "},
      {" A.ZIP \\*.TXT \\*.DOC", "", " \\*.TXT \\*.DOC", " A.ZIP \\*.TXT \\*.DOC"},
      {" A.ZIP \\*.TXT \\*.DOC /R", "", " \\*.TXT \\*.DOC ", " A.ZIP \\*.TXT \\*.DOC "},
      {" A.ZIP /R \\*.TXT", "", "*.*", " A.ZIP "},
      {" A.ZIP C:\\OUT", "", " C:\\OUT", " A.ZIP C:\\OUT"},
      {" A.ZIP X.TXT D:", "D:", " X.TXT", " A.ZIP X.TXT"},
      {" A.ZIP X.TXT D:\\OUT\\", "D:\\OUT\\", " X.TXT", " A.ZIP X.TXT"},
      {" A.ZIP", "", "*.*", " A.ZIP"},
      {"", "", "*.*", ""},
  };
  for (const Case& c : cases) {
    const TargetAndSpecs r = SplitTargetAndSpecs(c.upperTail);
    EXPECT_EQ(r.Target, c.target) << c.upperTail;
    EXPECT_EQ(r.FileSpecs, c.fileSpecs) << c.upperTail;
    EXPECT_EQ(r.ArgText, c.argText) << c.upperTail;
  }
}

TEST(ArchiveNames, DirectoryOfTheSpecAndTheFoundName) {
  EXPECT_EQ(ArchiveNameFor("D:\\IN\\*.ZIP", "A.ZIP"), "D:\\IN\\A.ZIP");
  EXPECT_EQ(ArchiveNameFor("D:*.ZIP", "A.ZIP"), "D:A.ZIP");
  EXPECT_EQ(ArchiveNameFor("*.*", "ARC"), "ARC.");
  EXPECT_EQ(ArchiveNameFor("D:\\*.*", "ARC"), "D:\\ARC.");
  EXPECT_EQ(ArchiveNameFor("\\*.*", "A.ARJ"), "\\A.ARJ");
}

TEST(MailFilter, WeekdayExtensions) {
  struct Case {
    const char* name;
    bool passes;
  } cases[] = {{"D:\\IN\\X.MO0", true},  {"D:\\IN\\X.SA9", true}, {"D:\\IN\\X.TUZ", true},  {"D:\\IN\\X.MO", true},
               {"D:\\IN\\X.ZIP", false}, {"D:\\IN\\X.", false},   {"D:\\IN\\X.FRz", false}, {"D:\\IN\\X.WE_", false},
               {"D:\\IN\\X.TH", true},   {"D:\\IN\\X.SUA", true}};
  for (const Case& c : cases) EXPECT_EQ(PassesMailFilter(c.name), c.passes) << c.name;
}

// Any command tail, however odd, gives values within their rules.
TEST(CommandTails, RandomTailsKeepTheRules) {
  std::uint32_t seed = 777;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  const char alphabet[] = " /\\:AbG.*\t";
  for (int round = 0; round < 5000; ++round) {
    std::string text(static_cast<std::size_t>(next(256)), ' ');
    for (char& c : text) c = alphabet[next(sizeof alphabet - 1)];
    const ShortString tail{std::string_view(text)};
    const ShortString upper = UpperText(tail);
    const TargetAndSpecs r = SplitTargetAndSpecs(upper);
    EXPECT_EQ(FindText("/", r.ArgText), 0);
    if (!r.Target.Empty()) {
      EXPECT_TRUE(r.Target.Last() == '\\' || r.Target.Last() == ':' || r.Target.Length() == 67);
    }
    EXPECT_TRUE(r.FileSpecs == "*.*" || r.FileSpecs[1] == ' ') << text;
    const ShortString bad = BadArchiveDirFrom(upper);
    EXPECT_EQ(FindText("/", bad), 0);
    EXPECT_EQ(FindText(" ", PasswordFrom(tail, upper)), 0);
    const int params = ParamCount(tail);
    EXPECT_EQ(ParamStr(params + 1, tail), "");
    if (params > 0) {
      EXPECT_FALSE(ParamStr(params, tail).Empty());
    }
  }
}

}  // namespace
