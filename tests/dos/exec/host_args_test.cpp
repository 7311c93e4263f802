// Host arguments in DOS form: host paths and long host names typed on a
// Linux command line, and everything else left as typed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/exec/startup.h"
#include "dos/files/files.h"
#include "dos/names/drive_table.h"
#include "tests/support/temp_tree.h"

namespace {

// The working directory is a tree "w" under D:'s root; C: is the host root.
class HostArgs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
    for (const char* dir : {"w", "w/sub", "w/sub/deeper"}) tree_.MakeDir(dir);
    tree_.MakeDir("w/My Dir");
    tree_.MakeDir("out");
    tree_.WriteFile("w/My Photos 2024.zip");
    tree_.WriteFile("w/backup-final.ARJ");
    tree_.WriteFile("w/readme.txt");
    tree_.WriteFile("w/x");
    tree_.WriteFile("w/sub/a.zip");
    tree_.WriteFile("w/sub/Long Name.zip");
    ASSERT_EQ(chdir(tree_.Path("w").c_str()), 0);
    setenv("DOSDRIVES", ("D=" + tree_.root()).c_str(), 1);
    dos::ReloadDriveTable();
  }
  void TearDown() override {
    ASSERT_EQ(chdir(saved_), 0);
    unsetenv("DOSDRIVES");
    dos::ReloadDriveTable();
  }
  TempTree tree_{"d"};
  char saved_[4096];
};

TEST_F(HostArgs, HostPathsBecomeDosNames) {
  const std::string root = tree_.root();
  struct Case {
    std::string typed, dos;
  } cases[] = {
      {"sub/a.zip", "SUB\\A.ZIP"},
      {"./sub/a.zip", "SUB\\A.ZIP"},
      {"sub/Long Name.zip", "SUB\\LON~61H0.ZIP"},
      {"sub/", "SUB\\"},
      {"sub/*.zip", "SUB\\*.zip"},
      {"./", ".\\"},
      {"./*.ARJ", "*.ARJ"},
      {"../out/", "D:\\OUT\\"},
      {"../w/sub/a.zip", "SUB\\A.ZIP"},
      {root + "/out/", "D:\\OUT\\"},
      {root + "/w/sub/a.zip", "D:\\W\\SUB\\A.ZIP"},
      {root + "/w/sub/*.zip", "D:\\W\\SUB\\*.zip"},
      {root + "/out/new/", "D:\\OUT\\NEW\\"},  // a target still to be made
      {"My Dir/", "MYD~69PG\\"},
      // A file named as a folder stays a folder (which cannot be made), as
      // in the absolute form.
      {"readme.txt/", "README.TXT\\"},
      {root + "/w/readme.txt/", "D:\\W\\README.TXT\\"},
      // Below a folder that is not there: a path all the same, never a
      // word whose parts read as switches ("/SUB", "/DEEP.TXT" gave /S, /D).
      {"nodir/a.zip", "NODIR\\A.ZIP"},
      {"docs/sub/deep.txt", "DOCS\\SUB\\DEEP.TXT"},
      {"docs/*.txt", "DOCS\\*.txt"},
      // C: covers the host root: a path outside D: takes C:.
      {"/", "C:\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(dos::DosFormOfHostArgument(c.typed), c.dos) << c.typed;
  // A missing folder with a blank in its name: the name it will have.
  const std::string blank = dos::DosFormOfHostArgument("My Docs/a.txt");
  EXPECT_EQ(blank.substr(0, 4), "MYD~") << blank;
  EXPECT_EQ(blank.substr(blank.size() - 6), "\\A.TXT") << blank;
}

TEST_F(HostArgs, LongHostNamesBecomeTheirAliases) {
  EXPECT_EQ(dos::DosFormOfHostArgument("My Photos 2024.zip"), "MYP~SKML.ZIP");
  EXPECT_EQ(dos::DosFormOfHostArgument("backup-final.ARJ"), "BAC~M6P5.ARJ");
  EXPECT_EQ(dos::DosFormOfHostArgument("My Dir"), "MYD~69PG");
}

// A folder named with a trailing "/" is a folder whether it exists or not;
// a missing one keeps its long name: its DOS name is the one it will show
// under, and making that name (level by level) gives it the long name.
TEST_F(HostArgs, MissingFoldersKeepTheirLongNames) {
  const std::string newDir = dos::DosFormOfHostArgument("New Photos/Extracted 2024/");
  ASSERT_EQ(newDir.back(), '\\') << newDir;
  EXPECT_EQ(dos::DosFormOfHostArgument("out/"), "OUT\\");
  EXPECT_EQ(dos::DosFormOfHostArgument("Fresh/"), "FRESH\\");
  EXPECT_EQ(dos::DosFormOfHostArgument("ExtractedPhotos2024/").substr(0, 4), "EXT~");
  const std::string first = newDir.substr(0, newDir.find('\\'));
  ASSERT_EQ(dos::MakeDir(first.c_str()), dos::kOk);
  ASSERT_EQ(dos::MakeDir(newDir.substr(0, newDir.size() - 1).c_str()), dos::kOk);
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("w/New Photos/Extracted 2024")));
  ASSERT_EQ(dos::MakeDir("FRESH"), dos::kOk);
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("w/Fresh")));
  // A name typed on the Linux command line keeps its spelling, capitals too.
  EXPECT_EQ(dos::DosFormOfHostArgument("CAPS/"), "CAPS\\");
  ASSERT_EQ(dos::MakeDir("CAPS"), dos::kOk);
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("w/CAPS")));
  // Made, it is found under the same DOS name.
  EXPECT_EQ(dos::DosFormOfHostArgument("New Photos/Extracted 2024/"), newDir);
}

// A name that exists exactly is that entry, wildcards or not.
TEST_F(HostArgs, ExistingNamesWithWildcardCharactersAreTheirEntries) {
  tree_.WriteFile("w/what?.zip");
  tree_.WriteFile("w/sub/star*.arj");
  EXPECT_EQ(dos::DosFormOfHostArgument("what?.zip").substr(0, 4), "WHA~");
  EXPECT_EQ(dos::DosFormOfHostArgument("sub/star*.arj").substr(0, 8), "SUB\\STA~");
  EXPECT_EQ(dos::DosFormOfHostArgument("who?.zip"), "who?.zip");
  EXPECT_EQ(dos::DosFormOfHostArgument("sub/*.arj"), "SUB\\*.arj");
}

TEST_F(HostArgs, DosCommandLinesStayAsTyped) {
  for (const char* typed :
       {"/R", "/Q", "/R/Q", "/BD:\\BAD", "/GSecret", "/M", "/?", "/I", "readme.txt", "README.TXT", "x", "e", "A.ZIP",
        "*.*", "*.zip", "C:\\OUT\\", "D:", "..\\W\\", "x/y", "My Photos", "OUT\\", ".", "..",
        // attached switches after an archive that is there, or after a pattern
        "readme.txt/r", "*.zip/r",
        // a command line in one word, for the interpreter's /C
        "DIR /Q", "COPY A.TXT B.TXT /Y"}) {
    EXPECT_EQ(dos::DosFormOfHostArgument(typed), typed) << typed;
  }
}

}  // namespace
