// DOSDRIVES syntax and the start drive and directory.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "dos/files/files.h"
#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "dos/names/names.h"
#include "dos/names/state.h"
#include "tests/support/temp_tree.h"

namespace {

TEST(DriveSpec, EntriesOptionsAndErrors) {
  TempTree t;
  struct Case {
    std::string spec;
    bool ok;
    char letter;
    bool mapped;
    bool longNames;
  } cases[] = {
      {"D=" + t.root(), true, 'D', true, true},
      {"d:=" + t.root() + ",nolfn", true, 'D', true, false},
      {" E = " + t.root() + " , NOLFN ;", true, 'E', true, false},
      {"F=" + t.root() + ",lfn", true, 'F', true, true},
      {"C=", true, 'C', false, true},
      {"D" + t.root(), false, 'D', false, true},
      {"1=" + t.root(), false, 'D', false, true},
      {"D=" + t.root() + ",fast", false, 'D', false, true},
  };
  for (const Case& c : cases) {
    dos::DriveTable table;
    table[2].mapped = true;
    table[2].hostRoot = "/";
    std::string bad;
    EXPECT_EQ(dos::ParseDriveSpec(c.spec, table, bad), c.ok) << c.spec;
    if (!c.ok) {
      EXPECT_FALSE(bad.empty()) << c.spec;
      continue;
    }
    const dos::DriveMapping& m = table[c.letter - 'A'];
    EXPECT_EQ(m.mapped, c.mapped) << c.spec;
    if (c.mapped) {
      EXPECT_EQ(m.hostRoot, t.root()) << c.spec;
      EXPECT_EQ(m.longNames, c.longNames) << c.spec;
    }
  }
}

TEST(DriveSpec, GoodEntriesApplyAroundABadOne) {
  TempTree t;
  dos::DriveTable table;
  std::string bad;
  EXPECT_FALSE(dos::ParseDriveSpec("D=" + t.root() + ";oops;E=" + t.root(), table, bad));
  EXPECT_EQ(bad, "oops");
  EXPECT_TRUE(table[3].mapped);
  EXPECT_TRUE(table[4].mapped);
}

TEST(StartDirectory, CurrentDriveCoversTheHostWorkingDirectory) {
  TempTree t("d");
  t.MakeDir("Work Dir");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.Path("Work Dir").c_str()), 0);
  // C: stays at "/" and covers the directory.
  unsetenv("DOSDRIVES");
  dos::ReloadDriveTable();
  std::string dir, expected;
  EXPECT_EQ(dos::GetCurrentDrive(), 2);
  ASSERT_TRUE(dos::HostToDos(t.Path("Work Dir"), expected));
  dos::GetCurrentDir(0, dir);
  EXPECT_EQ("C:\\" + dir, expected);
  // With C: elsewhere the drive that covers it becomes current.
  std::string elsewhere = "C=/proc;D=" + t.root();
  setenv("DOSDRIVES", elsewhere.c_str(), 1);
  dos::ReloadDriveTable();
  EXPECT_EQ(dos::GetCurrentDrive(), 3);
  dos::GetCurrentDir(0, dir);
  EXPECT_EQ(dir, "WOR~MYPV");
  ASSERT_EQ(chdir(old), 0);
  unsetenv("DOSDRIVES");
  dos::ReloadDriveTable();
}

// A child works in the host form of the session's current directory; when
// the aliases there moved since the parent named it, it takes the parent's.
TEST(StartDirectory, ChildTakesOverTheSessionsNamesForItsDirectory) {
  TempTree t("d");
  t.MakeDir("Long Dir A");
  t.MakeDir("Long Dir B");
  t.WriteFile("Long Dir B/mine.txt");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  std::string spec = "C=" + t.root();
  setenv("DOSDRIVES", spec.c_str(), 1);
  ASSERT_EQ(chdir(t.Path("Long Dir B").c_str()), 0);
  dos::ResetHostDirCache();
  dos::ReloadDriveTable();
  std::string dir;
  dos::GetCurrentDir(0, dir);
  EXPECT_EQ(dir, "LON~05GX");  // a fresh view
  dos::u8 before;
  ASSERT_EQ(dos::GetAttributes("C:\\LON~05GX\\MINE.TXT", before), 0);
  dos::LocalState().SetCurrentDir(2, "LON~X1J1");  // what the session says
  dos::AdoptSessionDirectoryNames();
  // A path resolved before goes by the names taken over now.
  EXPECT_EQ(dos::GetAttributes("C:\\LON~05GX\\MINE.TXT", before), dos::kFileNotFound);
  std::string name;
  ASSERT_EQ(dos::TrueName("C:\\Long Dir B", name), 0);
  EXPECT_EQ(name, "C:\\LON~X1J1");
  ASSERT_EQ(dos::TrueName("C:\\Long Dir A", name), 0);
  EXPECT_EQ(name, "C:\\LON~05GX");
  dos::u8 attr;
  EXPECT_EQ(dos::GetAttributes("MINE.TXT", attr), 0);
  ASSERT_EQ(chdir(old), 0);
  unsetenv("DOSDRIVES");
  dos::ReloadDriveTable();
}

}  // namespace
