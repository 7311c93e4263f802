// Drives D: and E: (without long names) mapped to fresh trees.
#include <stdlib.h>

#include "dos/names/drive_table.h"
#include "dos/names/drives.h"
#include "tests/support/temp_tree.h"

void DriveTest::SetUp() {
  std::string spec = "D=" + d_.root() + ";E=" + e_.root() + ",nolfn";
  setenv("DOSDRIVES", spec.c_str(), 1);
  dos::ReloadDriveTable();
  ASSERT_EQ(dos::SetCurrentDrive(3), 0);
}

void DriveTest::TearDown() {
  unsetenv("DOSDRIVES");
  dos::ReloadDriveTable();
}
