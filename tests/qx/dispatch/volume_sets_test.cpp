// Volume sets by their names, and cabinet sets by their headers: which
// first volume a continuation volume belongs to, and which continuation
// volumes a first volume has.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/long_names.h"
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

// A cabinet header without folders or files: the set ID, the names of the
// cabinets before and after it (none when empty), and a reserve area of
// reserveBytes before the names when it is not 0.
std::string CabinetHeader(std::uint16_t setId, const std::string& previous, const std::string& next,
                          std::uint16_t reserveBytes = 0) {
  auto le16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  };
  std::string names;
  unsigned flags = 0;
  if (!previous.empty()) {
    flags |= 1;
    names += previous + '\0' + "Disk" + '\0';
  }
  if (!next.empty()) {
    flags |= 2;
    names += next + '\0' + '\0';
  }
  std::string h = "MSCF" + std::string(20, '\0');
  h += "\x03\x01";
  le16(h, 0);
  le16(h, 0);
  le16(h, flags | (reserveBytes ? 4 : 0));
  le16(h, setId);
  le16(h, 0);
  if (reserveBytes) {
    le16(h, reserveBytes);
    h += std::string(2, '\0') + std::string(reserveBytes, 'r');
  }
  return h + names;
}

TEST_F(VolumeSets, CabinetSetsByTheirHeaders) {
  Write("A1.CAB", CabinetHeader(7, "", "a2.cab"));
  Write("A2.CAB", CabinetHeader(7, "a1.CAB", "A3.CAB", 600));  // the names after a reserve area
  Write("A3.CAB", CabinetHeader(7, "A2.CAB", "A4.CAB"));       // A4.CAB is not there
  Write("Setup Disk 1.cab", CabinetHeader(9, "", "Setup Disk 2.cab"));
  Write("Setup Disk 2.cab", CabinetHeader(9, "Setup Disk 1.cab", ""));
  Write("CUT.CAB", CabinetHeader(7, "A1.CAB", "").substr(0, 40));  // the name cut short
  Write("PATH.CAB", CabinetHeader(7, "..\\A1.CAB", ""));
  Write("DRIVE.CAB", CabinetHeader(7, "D:A1.CAB", ""));
  Write("TEXT.CAB", "not a cabinet, though named as one");
  Write("AFTER.CAB", CabinetHeader(7, "TEXT.CAB", ""));
  Write("DATA1.BIN", CabinetHeader(5, "", "DATA2.BIN"));
  Write("DATA2.BIN", CabinetHeader(5, "DATA1.BIN", ""));
  const ShortString setup1 = DosNameForNew(ShortString(), ShortString("Setup Disk 1.cab"));
  const ShortString setup2 = DosNameForNew(ShortString(), ShortString("Setup Disk 2.cab"));
  struct Case {
    ShortString name;
    std::uint8_t typeCode;
    std::string first;  // "" for none
  } cases[] = {
      {ShortString("A2.CAB"), kTypeUnknown, "A1.CAB"},
      {ShortString("A3.CAB"), kTypeCab, "A1.CAB"},
      {ShortString("A1.CAB"), kTypeUnknown, ""},
      {setup2, kTypeUnknown, setup1.Str()},
      {ShortString("CUT.CAB"), kTypeCab, ""},
      {ShortString("PATH.CAB"), kTypeCab, ""},
      {ShortString("DRIVE.CAB"), kTypeCab, ""},
      {ShortString("AFTER.CAB"), kTypeCab, ""},
      {ShortString("TEXT.CAB"), kTypeUnknown, ""},
      // A cabinet under another name is known as one once identified.
      {ShortString("DATA2.BIN"), kTypeUnknown, ""},
      {ShortString("DATA2.BIN"), kTypeCab, "DATA1.BIN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstVolumeOf(c.name, c.typeCode).Str(), c.first) << c.name.Str();
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("A1.CAB"))), (std::vector<std::string>{"A2.CAB", "A3.CAB"}));
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("D:\\A1.CAB"), kTypeCab)),
            (std::vector<std::string>{"D:\\A2.CAB", "D:\\A3.CAB"}));
  EXPECT_EQ(Texts(ContinuationVolumesOf(setup1)), (std::vector<std::string>{setup2.Str()}));
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("DATA1.BIN"), kTypeCab)), (std::vector<std::string>{"DATA2.BIN"}));
  // Another set ID in the middle, and a ring of three: the walk stops.
  Write("B1.CAB", CabinetHeader(3, "", "B2.CAB"));
  Write("B2.CAB", CabinetHeader(4, "B1.CAB", "B3.CAB"));
  Write("B3.CAB", CabinetHeader(3, "B2.CAB", ""));
  Write("R1.CAB", CabinetHeader(1, "R3.CAB", "R2.CAB"));
  Write("R2.CAB", CabinetHeader(1, "R1.CAB", "R3.CAB"));
  Write("R3.CAB", CabinetHeader(1, "R2.CAB", "R1.CAB"));
  EXPECT_TRUE(FirstVolumeOf(ShortString("B2.CAB")).Empty());
  EXPECT_TRUE(FirstVolumeOf(ShortString("B3.CAB")).Empty());
  EXPECT_TRUE(ContinuationVolumesOf(ShortString("B1.CAB")).empty());
  for (const char* ring : {"R1.CAB", "R2.CAB", "R3.CAB"}) EXPECT_TRUE(FirstVolumeOf(ShortString(ring)).Empty()) << ring;
  EXPECT_EQ(Texts(ContinuationVolumesOf(ShortString("R1.CAB"))), (std::vector<std::string>{"R2.CAB", "R3.CAB"}));
}

}  // namespace
