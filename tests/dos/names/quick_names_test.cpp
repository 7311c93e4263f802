// DOS names of single entries found from a folder's names alone (the
// program's own path, the start directory, PATH entries): always the name a
// whole reading of the folder gives, also where another entry competes for
// it; kept for the run like every given name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dos/names/aliases.h"
#include "dos/names/drives.h"
#include "dos/names/names.h"
#include "tests/support/temp_tree.h"

namespace {

class QuickNamesTest : public DriveTest {};

std::string DosNameOf(const std::string& hostPath) {
  std::string dos;
  return dos::HostToDos(hostPath, dos) ? dos : "<none>";
}

// The name the whole reading of the folder gives the entry.
std::string ListedName(const std::string& dir, const std::string& entry) {
  auto listing = dos::ListHostDir(dir);
  if (!listing) return "<unreadable>";
  auto it = listing->byHost.find(entry);
  return it == listing->byHost.end() ? "<absent>" : "D:\\" + listing->entries[it->second].dos;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return s;
}

}  // namespace

TEST_F(QuickNamesTest, EveryEntryGetsTheNameOfAWholeReading) {
  const std::string alias = dos::AliasOf("inst-speed", 0, false);
  const std::string exeAlias = dos::AliasOf("long-tool-name", 0, true);
  struct Entry {
    std::string name;
    bool dir;
    int mode;
  };
  struct Case {
    const char* label;
    std::vector<Entry> entries;  // made in this order, each a little later
  } cases[] = {
      {"own 8.3 name", {{"tmp", true, 0755}, {"other", false, 0644}}},
      {"case twins", {{"bin", true, 0755}, {"BIN", true, 0755}}},
      {"long name", {{"inst-speed", true, 0755}, {"inst-speed2", true, 0755}}},
      {"an own name equal to the alias", {{"inst-speed", true, 0755}, {Lower(alias), false, 0644}}},
      {"NAME.EXE view", {{"tool", false, 0755}}},
      {"NAME.EXE view and a file of that name", {{"tool", false, 0755}, {"tool.exe", false, 0644}}},
      {"executable alias and an executable of that name",
       {{"long-tool-name", false, 0755}, {Lower(exeAlias.substr(0, exeAlias.find('.'))), false, 0755}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempTree tree("d");
    for (const Entry& e : c.entries) {
      if (e.dir) tree.MakeDir(e.name);
      else tree.WriteFile(e.name, "x", e.mode);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later birth time
    }
    for (const Entry& e : c.entries) {
      dos::ResetHostDirCache();
      std::string quick = DosNameOf(tree.Path(e.name));
      dos::ResetHostDirCache();
      std::string listed = ListedName(tree.root(), e.name);
      ASSERT_NE(listed.find('\\'), std::string::npos) << listed;
      EXPECT_EQ(quick.substr(quick.rfind('\\')), listed.substr(listed.rfind('\\'))) << e.name;
    }
  }
}

TEST_F(QuickNamesTest, ANameFoundSoLeadsBackAndIsKeptForTheRun) {
  d_.MakeDir("inst-speed");
  d_.WriteFile("inst-speed/QX.CFG");
  dos::ResetHostDirCache();
  const std::string dir = DosNameOf(d_.Path("inst-speed"));
  ASSERT_EQ(dir, "D:\\" + dos::AliasOf("inst-speed", 0, false));
  // Back to the host without a whole reading of the folder.
  std::string host;
  ASSERT_EQ(dos::ResolveToHost((dir + "\\QX.CFG").c_str(), host, true), 0);
  EXPECT_EQ(host, d_.Path("inst-speed/QX.CFG"));
  EXPECT_EQ(dos::CachedHostDir(d_.root()), nullptr);
  // A file that takes the alias as its own name comes later: a fresh run
  // would give it that name, this run keeps it with the folder.
  d_.WriteFile(Lower(dos::AliasOf("inst-speed", 0, false)));
  EXPECT_EQ(ListedName(d_.root(), "inst-speed"), dir);
  dos::ResetHostDirCache();
  EXPECT_NE(ListedName(d_.root(), "inst-speed"), dir);
}
