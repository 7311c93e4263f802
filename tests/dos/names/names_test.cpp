// DOS names over host directories: lookup order, aliases, the .EXE view,
// lower-case creation, code page 437 names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/files/long_files.h"
#include "dos/names/aliases.h"
#include "dos/names/drives.h"
#include "dos/names/names.h"
#include "tests/support/temp_tree.h"

namespace {

class NamesTest : public DriveTest {};

std::string Host(const char* dos, bool mustExist = true) {
  std::string host;
  if (dos::ResolveToHost(dos, host, mustExist) != 0) return "<error>";
  return host;
}

std::string TrueNameOf(const char* dos) {
  std::string out;
  if (dos::TrueName(dos, out) != 0) return "<error>";
  return out;
}

TEST_F(NamesTest, ResolvesExactThenCaseInsensitively) {
  d_.MakeDir("Sub");
  d_.WriteFile("Sub/ReadMe.txt");
  EXPECT_EQ(Host("D:\\SUB\\README.TXT"), d_.Path("Sub/ReadMe.txt"));
  EXPECT_EQ(Host("d:\\sub\\readme.txt"), d_.Path("Sub/ReadMe.txt"));
  EXPECT_EQ(Host("D:\\Sub\\ReadMe.txt"), d_.Path("Sub/ReadMe.txt"));
  // Two host names that differ only in case: the DOS name stays with the
  // one that was there first, in this run and the next; the newcomer
  // answers to its alias (a search and an open agree on both).
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later birth time
  d_.WriteFile("Sub/README.TXT");
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Host("D:\\SUB\\README.TXT"), d_.Path("Sub/ReadMe.txt"));
    EXPECT_EQ(Host("D:\\SUB\\ReadMe.txt"), d_.Path("Sub/ReadMe.txt"));
    EXPECT_EQ(Host("D:\\SUB\\REA~A6DJ.TXT"), d_.Path("Sub/README.TXT"));
    std::vector<std::string> found;
    dos::FindData f;
    for (u16 err = dos::FindFirst("D:\\SUB\\*.TXT", 0, f); err == 0; err = dos::FindNext(f)) found.push_back(f.name);
    EXPECT_EQ(found, (std::vector<std::string>{"REA~A6DJ.TXT", "README.TXT"}));
    dos::ResetHostDirCache();  // as the next program sees it
  }
}

TEST_F(NamesTest, MissingPartsGiveDosErrors) {
  d_.MakeDir("a");
  std::string host;
  EXPECT_EQ(dos::ResolveToHost("D:\\A\\NOPE.TXT", host, true), dos::kFileNotFound);
  EXPECT_EQ(dos::ResolveToHost("D:\\NODIR\\X.TXT", host, false), dos::kPathNotFound);
  EXPECT_EQ(dos::ResolveToHost("Q:\\X.TXT", host, false), dos::kInvalidDrive);
  u16 h;
  EXPECT_EQ(dos::OpenFile("D:\\NODIR\\X.TXT", 0, h), dos::kPathNotFound);
  EXPECT_EQ(dos::OpenFile("D:\\A\\X.TXT", 0, h), dos::kFileNotFound);
  EXPECT_EQ(dos::OpenFile("Q:\\X.TXT", 0, h), dos::kInvalidDrive);
}

TEST_F(NamesTest, LongAndUnsafeHostNamesGetStableAliases) {
  d_.WriteFile("longfilename one.zip");
  d_.WriteFile("longfilename two.zip");
  d_.WriteFile("a>b.zip");
  d_.WriteFile("x y;z=w+v,u[1].txt");
  d_.WriteFile(".profile");
  // An alias is a prefix of the name and a hash of the whole name.
  EXPECT_EQ(TrueNameOf("D:\\longfilename one.zip"), "D:\\LON~2RT9.ZIP");
  EXPECT_EQ(TrueNameOf("D:\\longfilename two.zip"), "D:\\LON~NGGM.ZIP");
  EXPECT_EQ(Host("D:\\LON~NGGM.ZIP"), d_.Path("longfilename two.zip"));
  EXPECT_EQ(TrueNameOf("D:\\a>b.zip"), "D:\\A_B~ER3T.ZIP");
  EXPECT_EQ(Host("D:\\A_B~ER3T.ZIP"), d_.Path("a>b.zip"));
  EXPECT_EQ(TrueNameOf("D:\\.profile"), "D:\\PRO~QVT3");
  // No alias ever holds a blank or a character the command line treats specially.
  dos::FindData f;
  int seen = 0;
  for (u16 err = dos::FindFirst("D:\\*.*", 0x3F, f); err == 0; err = dos::FindNext(f)) {
    std::string name = f.name;
    EXPECT_EQ(name.find_first_of(" <>|;=,+\"[]"), std::string::npos) << name;
    ++seen;
  }
  EXPECT_EQ(seen, 5);
  // A newcomer that sorts first takes nothing from the others, in this run
  // and in the next.
  d_.WriteFile("aaa long name.zip");
  d_.WriteFile("longfilename 0.zip");
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(TrueNameOf("D:\\aaa long name.zip"), "D:\\AAA~IB2M.ZIP");
    EXPECT_EQ(TrueNameOf("D:\\longfilename one.zip"), "D:\\LON~2RT9.ZIP");
    EXPECT_EQ(Host("D:\\LON~NGGM.ZIP"), d_.Path("longfilename two.zip"));
    dos::ResetHostDirCache();
  }
}

// Many names with one prefix: every one gets its own alias, linear in their
// number; when one hash is wanted twice the entry that was there first keeps
// it, and the others take the next level's, in every later run too.
TEST_F(NamesTest, ManyNamesWithOnePrefix) {
  const int kCount = 3000;
  char name[64];
  for (int i = 0; i < kCount; ++i) {
    snprintf(name, sizeof name, "longprefix_%05d.txt", i);
    d_.WriteFile(name);
  }
  std::vector<std::string> before;
  dos::FindData f;
  for (u16 err = dos::FindFirst("D:\\*.TXT", 0, f); err == 0; err = dos::FindNext(f)) before.push_back(f.name);
  ASSERT_EQ(before.size(), static_cast<size_t>(kCount));
  std::vector<std::string> sorted = before;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (int i = 0; i < kCount; i += 997) {
    snprintf(name, sizeof name, "D:\\longprefix_%05d.txt", i);
    EXPECT_EQ(TrueNameOf(name), "D:\\" + before[static_cast<size_t>(i)]) << name;
  }
  // A sibling with the same prefix, then a fresh start: nobody moves.
  d_.WriteFile("longprefix_.txt");
  d_.WriteFile("longprefix_00000a.txt");
  dos::ResetHostDirCache();
  std::vector<std::string> after;
  for (u16 err = dos::FindFirst("D:\\*.TXT", 0, f); err == 0; err = dos::FindNext(f))
    if (Host((std::string("D:\\") + f.name).c_str()).find("longprefix_.txt") == std::string::npos &&
        Host((std::string("D:\\") + f.name).c_str()).find("00000a") == std::string::npos)
      after.push_back(f.name);
  EXPECT_EQ(after, before);
}

// Two names whose level-0 aliases are the same: the one that was there
// first keeps it, also when the newcomer sorts before it, and in a later run.
TEST_F(NamesTest, AnAliasCollisionLeavesTheFirstEntryItsAlias) {
  std::unordered_map<std::string, std::string> seen;
  std::string elder, newcomer;
  char name[64];
  for (int i = 0; newcomer.empty(); ++i) {
    snprintf(name, sizeof name, "collide %d.txt", i);
    auto [it, fresh] = seen.emplace(dos::AliasOf(name, 0, false), name);
    if (!fresh) {
      elder = std::max<std::string>(name, it->second);
      newcomer = std::min<std::string>(name, it->second);
    }
  }
  d_.WriteFile(elder);
  EXPECT_EQ(TrueNameOf(("D:\\" + elder).c_str()), "D:\\" + dos::AliasOf(elder, 0, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later birth time
  d_.WriteFile(newcomer);
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(TrueNameOf(("D:\\" + elder).c_str()), "D:\\" + dos::AliasOf(elder, 0, false));
    EXPECT_EQ(TrueNameOf(("D:\\" + newcomer).c_str()), "D:\\" + dos::AliasOf(newcomer, 1, false));
    dos::ResetHostDirCache();
  }
}

TEST_F(NamesTest, AliasesAvoidValidNamesAndCaseTwins) {
  d_.WriteFile("LON~CSEF.ZIP");  // the alias "longfile name.zip" would get
  d_.WriteFile("longfile name.zip");
  d_.WriteFile("DATA.TXT");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later birth time
  d_.WriteFile("data.txt");
  EXPECT_EQ(TrueNameOf("D:\\longfile name.zip"), "D:\\LO~Y0XON.ZIP");
  EXPECT_EQ(TrueNameOf("D:\\DATA.TXT"), "D:\\DATA.TXT");
  EXPECT_EQ(Host("D:\\DATA.TXT"), d_.Path("DATA.TXT"));
  EXPECT_EQ(Host("D:\\DAT~VJUZ.TXT"), d_.Path("data.txt"));
}

TEST_F(NamesTest, ExecutablesWithoutExtensionShowAsExe) {
  d_.WriteFile("unzip", "#!/bin/true\n", 0755);
  d_.WriteFile("notes", "text", 0644);
  d_.WriteFile("long-tool-name", "#!/bin/true\n", 0755);
  EXPECT_EQ(Host("D:\\UNZIP.EXE"), d_.Path("unzip"));
  EXPECT_EQ(Host("D:\\UNZIP"), d_.Path("unzip"));
  EXPECT_EQ(TrueNameOf("D:\\unzip"), "D:\\UNZIP.EXE");
  EXPECT_EQ(TrueNameOf("D:\\notes"), "D:\\NOTES");
  EXPECT_EQ(TrueNameOf("D:\\long-tool-name"), "D:\\LON~XAOM.EXE");
  std::string none;
  EXPECT_EQ(dos::ResolveToHost("D:\\NOTES.EXE", none, true), dos::kFileNotFound);
}

TEST_F(NamesTest, NewEntriesAreLowerCaseUnlessTheNameHasLowerCase) {
  EXPECT_EQ(dos::MakeDir("D:\\OUT"), 0);
  EXPECT_TRUE(d_.Exists("out"));
  EXPECT_EQ(dos::MakeDir("D:\\Mixed"), 0);
  EXPECT_TRUE(d_.Exists("Mixed"));
  u16 h;
  // A longer name keeps its spelling where the drive has long names, so the
  // same name finds it again; a plain FAT drive cuts it to 8.3 like DOS.
  ASSERT_EQ(dos::CreateFile("D:\\OUT\\LONGFILENAME.TEXT", 0, h), 0);
  dos::CloseFile(h);
  EXPECT_TRUE(d_.Exists("out/longfilename.text"));
  EXPECT_EQ(Host("D:\\OUT\\LONGFILENAME.TEXT"), d_.Path("out/longfilename.text"));
  EXPECT_EQ(dos::MakeDir("D:\\OUT\\LONGTARGETDIR"), 0);
  EXPECT_EQ(dos::ChangeDir("D:\\OUT\\LONGTARGETDIR"), 0);
  EXPECT_TRUE(d_.Exists("out/longtargetdir"));
  ASSERT_EQ(dos::CreateFile("E:\\LONGFILENAME.TEXT", 0, h), 0);
  dos::CloseFile(h);
  EXPECT_TRUE(e_.Exists("longfile.tex"));
  EXPECT_EQ(Host("E:\\LONGFILENAME.TEXT"), e_.Path("longfile.tex"));
  EXPECT_EQ(dos::CreateFile("D:\\OUT\\A<B.TXT", 0, h), dos::kPathNotFound);
}

TEST_F(NamesTest, Cp437NamesRoundTripThroughUtf8) {
  // "\x84" is a-umlaut in code page 437; its capital is 8Eh.
  u16 h;
  ASSERT_EQ(dos::CreateFile("D:\\M\x8ERZ.TXT", 0, h), 0);
  dos::CloseFile(h);
  EXPECT_TRUE(d_.Exists("m\xC3\xA4rz.txt"));
  EXPECT_EQ(TrueNameOf("D:\\m\x84rz.txt"), "D:\\M\x8ERZ.TXT");
  // A name with a character outside code page 437 is reachable only by alias.
  d_.WriteFile(
      "\xE2\x82\xAC"
      "cost.txt");  // euro sign
  EXPECT_EQ(TrueNameOf("D:\\"
                       "\xE2\x82\xAC"
                       "cost.txt"),
            "D:\\_CO~QGTD.TXT");
  EXPECT_EQ(Host("D:\\_CO~QGTD.TXT"), d_.Path("\xE2\x82\xAC"
                                              "cost.txt"));
  // Invalid UTF-8 gets an alias too.
  d_.WriteFile("bad\xFF.txt");
  EXPECT_EQ(TrueNameOf("D:\\bad\xFF.txt"), "D:\\BAD~L04D.TXT");
}

TEST_F(NamesTest, CurrentDirectoriesPerDrive) {
  d_.MakeDir("work");
  d_.MakeDir("work/deep");
  e_.MakeDir("other");
  EXPECT_EQ(dos::ChangeDir("D:\\WORK\\DEEP"), 0);
  EXPECT_EQ(dos::ChangeDir("E:\\OTHER"), 0);
  EXPECT_EQ(dos::GetCurrentDrive(), 3);
  std::string cur;
  EXPECT_EQ(dos::GetCurrentDir(0, cur), 0);
  EXPECT_EQ(cur, "WORK\\DEEP");
  EXPECT_EQ(dos::GetCurrentDir(5, cur), 0);
  EXPECT_EQ(cur, "OTHER");
  EXPECT_EQ(dos::GetCurrentDir(17, cur), dos::kInvalidDrive);
  EXPECT_EQ(TrueNameOf("..\\X.TXT"), "D:\\WORK\\X.TXT");
  EXPECT_EQ(TrueNameOf("E:Y.TXT"), "E:\\OTHER\\Y.TXT");
  EXPECT_EQ(dos::ChangeDir("D:\\NOWHERE"), dos::kPathNotFound);
  EXPECT_EQ(dos::SetCurrentDrive(16), dos::kInvalidDrive);
  EXPECT_EQ(dos::SetCurrentDrive(4), 0);
  EXPECT_EQ(dos::GetCurrentDrive(), 4);
}

TEST_F(NamesTest, NamesStayWhenASiblingAppearsInThisRunAndTheNext) {
  d_.MakeDir("Long Dir B");
  d_.WriteFile("Long Dir B/mine.txt", "mine");
  ASSERT_EQ(dos::ChangeDir("D:\\Long Dir B"), 0);
  std::string start;
  dos::GetCurrentDir(0, start);
  EXPECT_EQ(start, "LON~05GX");
  d_.MakeDir("Long Dir A");  // sorts first and has the same prefix
  EXPECT_EQ(TrueNameOf("D:\\Long Dir A"), "D:\\LON~X1J1");
  u16 h;
  ASSERT_EQ(dos::OpenFile("MINE.TXT", 0, h), 0);
  dos::CloseFile(h);
  ASSERT_EQ(dos::ChangeDir("D:\\"), 0);
  ASSERT_EQ(dos::ChangeDir(("D:\\" + start).c_str()), 0);  // back to the start directory
  ASSERT_EQ(dos::OpenFile("MINE.TXT", 0, h), 0);
  dos::CloseFile(h);
  dos::ResetHostDirCache();  // as a program started now sees it
  EXPECT_EQ(TrueNameOf("D:\\Long Dir A"), "D:\\LON~X1J1");
  EXPECT_EQ(TrueNameOf("D:\\Long Dir B"), "D:\\LON~05GX");
}

TEST_F(NamesTest, HostToDosUsesTheDriveTableAndAliases) {
  d_.MakeDir("My Documents");
  d_.WriteFile("My Documents/tool", "#!/bin/true\n", 0755);
  std::string dos;
  ASSERT_TRUE(dos::HostToDos(d_.Path("My Documents/tool"), dos));
  EXPECT_EQ(dos, "D:\\MYD~UFBU\\TOOL.EXE");
  ASSERT_TRUE(dos::HostToDos(e_.root(), dos));
  EXPECT_EQ(dos, "E:\\");
}

TEST_F(NamesTest, HostChangesAreSeen) {
  std::string host;
  EXPECT_EQ(dos::ResolveToHost("D:\\LATE.TXT", host, true), dos::kFileNotFound);
  d_.WriteFile("late.txt");
  EXPECT_EQ(dos::ResolveToHost("D:\\LATE.TXT", host, true), 0);
  d_.WriteFile("late long name.txt");
  EXPECT_EQ(TrueNameOf("D:\\late long name.txt"), "D:\\LAT~VOF3.TXT");
}

// The layer keeps a directory's listing in step with its own changes; what
// it shows must be what reading the directory again gives.
TEST_F(NamesTest, OwnChangesMatchAReread) {
  d_.WriteFile("longfile one.zip");
  d_.WriteFile("LONGFI~1.ZIP");
  d_.WriteFile("Twin.txt");
  d_.WriteFile("twin.TXT");
  d_.WriteFile("tool", "#!/bin/true\n", 0755);
  auto listAll = [] {
    std::vector<std::string> names;
    dos::FindData f;
    for (u16 err = dos::FindFirst("D:\\*.*", 0x3F, f); err == 0; err = dos::FindNext(f)) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
  };
  // What the layer shows now, then what a fresh read shows (in this order).
  auto matchesReread = [&] {
    std::vector<std::string> shown = listAll();
    dos::ForgetHostDir(d_.root());
    return shown == listAll();
  };
  u16 h, taken;
  const char* made[] = {"D:\\NEW1.TXT", "D:\\LONGFI~1.ZIP", "D:\\TOOL.EXE", "D:\\TOOL", "D:\\Z~9.ZIP"};
  for (const char* name : made) {
    listAll();  // cached before the change
    if (dos::CreateNewFile(name, 0, h) == 0) dos::CloseFile(h);
    EXPECT_TRUE(matchesReread()) << "after making " << name;
  }
  listAll();
  ASSERT_EQ(dos::LongOpenCreate("D:\\longfile another.zip", 2, 0, dos::kActionCreate, h, taken), 0);
  dos::CloseFile(h);
  EXPECT_TRUE(matchesReread());
  const char* gone[] = {"D:\\NEW1.TXT", "D:\\LONGFI~1.ZIP", "D:\\Twin.txt", "D:\\longfile one.zip"};
  for (const char* name : gone) {
    listAll();
    EXPECT_EQ(dos::DeleteFile(name), 0) << name;
    EXPECT_TRUE(matchesReread()) << "after deleting " << name;
  }
  listAll();
  ASSERT_EQ(dos::MakeDir("D:\\SUB"), 0);
  ASSERT_EQ(dos::RenameFile("D:\\Z~9.ZIP", "D:\\SUB\\Z.ZIP"), 0);
  EXPECT_TRUE(matchesReread());
  ASSERT_EQ(dos::DeleteFile("D:\\SUB\\Z.ZIP"), 0);
  ASSERT_EQ(dos::RemoveDir("D:\\SUB"), 0);
  EXPECT_TRUE(matchesReread());
}

}  // namespace
