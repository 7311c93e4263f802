// Volume sets by their names: which first volume a continuation volume
// belongs to, and which continuation volumes a first volume has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx/dispatch/volume_sets.h"
#include "tests/common/dos_drive_fixture.h"

namespace {

class VolumeSets : public DosDriveTest {};

std::vector<std::string> Texts(const std::vector<ShortString>& names) {
  std::vector<std::string> out;
  for (const ShortString& n : names) out.push_back(n.Str());
  return out;
}

TEST_F(VolumeSets, EveryFamilyByName) {
  for (const char* name : {"M.ARJ", "M.A01", "M.A02", "R.RAR", "R.R00", "R.R01", "V.VEX", "V.V00", "Z.Z01", "Z.Z02",
                           "Z.ZIP", "Long Set.part1.rar", "Long Set.part2.rar", "Long Set.part3.rar", "G.A05", "S.R00"})
    Write(name, "x");
  struct Case {
    const char* name;
    const char* first;  // "" for none
  } cases[] = {
      {"M.A01", "M.ARJ"}, {"M.A02", "M.ARJ"},   {"R.R00", "R.RAR"}, {"V.V00", "V.VEX"},
      {"Z.Z02", "Z.ZIP"}, {"M.ARJ", ""},        {"Z.ZIP", ""},      {"G.A05", ""},  // no G.ARJ beside it
      {"S.R00", ""},      {"LON~AAAA.RAR", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstVolumeOf(ShortString(c.name)).Str(), c.first) << c.name;
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("M.ARJ"))), (std::vector<std::string>{"M.A01", "M.A02"}));
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("R.RAR"))), (std::vector<std::string>{"R.R00", "R.R01"}));
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("D:\\Z.ZIP"))),
            (std::vector<std::string>{"D:\\Z.Z01", "D:\\Z.Z02"}));
  EXPECT_TRUE(ContinuationVolumesOf(ShortString("M.A01")).empty());
  // NAME.partN.rar by its long name: part 2 and 3 belong to part 1.
  const std::vector<ShortString> parts = ContinuationVolumesOf(ShortString("Long Set.part1.rar"));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(FirstVolumeOf(parts[1]).Str(), FirstVolumeOf(parts[0]).Str());
  EXPECT_FALSE(FirstVolumeOf(parts[0]).Empty());
  EXPECT_TRUE(FirstVolumeOf(FirstVolumeOf(parts[0])).Empty());
}

}  // namespace
