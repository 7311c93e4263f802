// Every row of the handler table is well formed: a typo in a rule or line
// text would otherwise only show when that type and switch come along.
#include <gtest/gtest.h>

#include "qx/dispatch/handlers/rules.h"
#include "qx/dispatch/handlers/table.h"
#include "qx/dispatch/tool_names.h"
#include "qx/job.h"

namespace {

TEST(HandlerTable, EveryRowParses) {
  int count = 0;
  const HandlerRow* rows = TableRows(count);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    const HandlerRow& row = rows[i];
    job = Job();
    EXPECT_TRUE(ApplyRules(row.rules)) << "rules of row " << i << " (code " << int(row.codes[0]) << ")";
    for (const char* parts : {row.line, row.print, row.quiet}) {
      if (!parts) continue;
      bool ok = false;
      ComposeLine(ShortString("T"), parts, "", &ok);
      EXPECT_TRUE(ok) << "parts '" << parts << "' of row " << i;
    }
    EXPECT_GE(row.family, 1);
    EXPECT_LE(row.family, kToolFamilies);
  }
}

TEST(HandlerTable, ServesExactlyTheHandlerCodes) {
  auto inRanges = [](int c) {
    const int ranges[][2] = {{1, 26},  {34, 34},  {36, 47},   {50, 65},   {67, 73},
                             {76, 94}, {97, 101}, {102, 104}, {106, 111}, {115, 115}};
    for (const auto& r : ranges)
      if (c >= r[0] && c <= r[1]) return true;
    return false;
  };
  for (int c = 0; c < 256; ++c) EXPECT_EQ(HasHandler(static_cast<std::uint8_t>(c)), inRanges(c)) << c;
}

TEST(Notation, MalformedTextIsRefused) {
  job = Job();
  EXPECT_FALSE(ApplyRules("V:A='x"));
  EXPECT_FALSE(ApplyRules("Z:A='x'"));
  EXPECT_FALSE(ApplyRules("V A='x'"));
  EXPECT_FALSE(ApplyRules("V:K='x'"));
  bool ok = true;
  ComposeLine(ShortString("T"), "A Y", "", &ok);
  EXPECT_FALSE(ok);
}

TEST(Notation, ChainsStopAtFirstHoldingAlternative) {
  job = Job();
  options = Options();
  options.ViewContents = true;
  options.Replace = true;
  ASSERT_TRUE(ApplyRules("*:A='x'; V:A='l'|R:O='-o'; R:O+' -y'; !N:A<'+'"));
  EXPECT_EQ(job.ToolAction.Str(), "+l");
  EXPECT_EQ(job.ToolOptions.Str(), " -y");
  options = Options();
}

}  // namespace
