// Cabinets of the test writer through QX and EXTRACT: sets of cabinets with
// a file that spans them, run on the first or a later cabinet, with a
// cabinet missing or not of the set; stored, MSZIP, LZX and Quantum
// folders, compared with what cabextract makes of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>

#include "tests/unpackers/cab_writer.h"
#include "tests/unpackers/standin_tree.h"

namespace {

namespace fs = std::filesystem;
// Files by their lower-case names (extracted names are made lower case,
// cabextract keeps the stored case), each as its size and a hash of its
// bytes, so a failure shows which file differs without its bytes.
using Files = std::map<std::string, std::string>;

Files Summary(const Files& files) {
  Files out;
  for (const auto& [name, bytes] : files) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out[lower] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return out;
}

std::string Bytes(std::size_t size, unsigned seed) {
  std::string s;
  unsigned x = seed;
  for (std::size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    // Runs of text with noise between them: some of it packs, some not.
    s += i % 11 < 7 ? static_cast<char>('a' + (i / 17 + seed) % 26) : static_cast<char>(x >> 16);
  }
  return s;
}

// Three folders over three cabinets of two blocks each (the last takes the
// rest): the first folder's six blocks hold A.TXT and SPAN.BIN, which
// begins in DISK1, runs through all of DISK2 and ends in DISK3, where the
// second folder (LZX) and the third (stored) follow.
std::vector<CabFolder> SetFolders(CabMethod spanning) {
  CabFolder first{spanning, 16, {{"A.TXT", Bytes(1000, 1)}, {"SPAN.BIN", Bytes(180000, 2)}}};
  CabFolder second{CabMethod::kLzx, 21, {{"C.TXT", Bytes(5001, 3)}, {"SUB\\D.TXT", Bytes(40000, 4)}}};
  CabFolder third{CabMethod::kStored, 0, {{"E.DAT", Bytes(3000, 5)}, {"EMPTY.TXT", ""}}};
  return {first, second, third};
}

Files Expected(const std::vector<CabFolder>& folders, const std::vector<std::string>& names) {
  Files out;
  for (const CabFolder& f : folders)
    for (const CabMember& m : f.files) {
      std::string host = m.name;
      for (char& c : host)
        if (c == '\\') c = '/';
      if (names.empty() || std::find(names.begin(), names.end(), m.name) != names.end()) out[host] = m.data;
    }
  return Summary(out);
}

class CabSets : public StandInTree {
 protected:
  // DISK1.CAB to DISK3.CAB in work/; the headers name them as given.
  void WriteSet(const std::vector<CabFolder>& folders,
                const std::vector<std::string>& headerNames = {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
                std::uint16_t thirdSetId = 0x1234) {
    std::vector<CabSetCabinet> cabs;
    for (std::size_t i = 0; i < 3; ++i) cabs.push_back({headerNames[i], "Disk " + std::to_string(i + 1), 2});
    std::vector<std::string> set = CabSet(folders, cabs);
    for (std::size_t i = 0; i < 3; ++i) Write("work/DISK" + std::to_string(i + 1) + ".CAB", set[i]);
    if (thirdSetId != 0x1234) Write("work/DISK3.CAB", CabSet(folders, cabs, thirdSetId)[2]);
  }
  // What cabextract makes of the set from DISK1.CAB (it follows the set too).
  Files Theirs() {
    fs::remove_all(Host("theirs"));
    EXPECT_TRUE(Tool({"cabextract", "-q", "-d", "../theirs", "DISK1.CAB"}, "work"));
    return Summary(FilesIn("theirs"));
  }
};

TEST_F(CabSets, QxUnpacksTheWholeSetFromItsFirstCabinet) {
  for (CabMethod m : {CabMethod::kStored, CabMethod::kMszip, CabMethod::kLzx}) {
    SCOPED_TRACE(static_cast<int>(m));
    const std::vector<CabFolder> folders = SetFolders(m);
    WriteSet(folders);
    fs::remove_all(Host("work/out"));
    RunResult r = Qx({"DISK1.CAB", "OUT\\"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, {}));
    EXPECT_EQ(Summary(FilesIn("work/out")), Theirs());
  }
}

TEST_F(CabSets, QxTakesTheSetAsOneArchive) {
  const std::vector<CabFolder> folders = SetFolders(CabMethod::kMszip);
  const std::vector<std::string> laterFiles = {"C.TXT", "SUB\\D.TXT", "E.DAT", "EMPTY.TXT"};
  const char* const kNone = "(none)";
  struct {
    const char* label;
    std::vector<std::string> headerNames;
    std::uint16_t thirdSetId;
    const char* gone;  // removed after the set is written
    std::vector<std::string> words;
    int exitCode;
    std::vector<std::string> files;  // extracted: {} all, {kNone} nothing
    std::vector<std::string> said, notSaid;
    std::vector<std::string> left;  // the cabinets in work/ afterwards
  } cases[] = {
      {"the set by a pattern",
       {"disk1.cab", "Disk2.Cab", "DISK3.CAB"},
       0x1234,
       "",
       {"*.CAB", "OUT\\"},
       0,
       {},
       {"DISK2.CAB: a volume of the set of DISK1.CAB, passed over",
        "DISK3.CAB: a volume of the set of DISK1.CAB, passed over"},
       {"Skipping", "occured"},
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}},
      {"/D deletes the whole set",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "",
       {"*.CAB", "OUT\\", "/D"},
       0,
       {},
       {"DISK3.CAB: a volume of the set of DISK1.CAB, passed over"},
       {"occured"},
       {}},
      {"a later cabinet named alone",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "",
       {"DISK2.CAB", "OUT\\", "/D"},
       1,
       {kNone},
       {"DISK2.CAB is a continuation volume: name the first volume, DISK1.CAB"},
       {},
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}},
      {"the last cabinet named alone",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "",
       {"DISK3.CAB", "OUT\\"},
       1,
       {kNone},
       {"DISK3.CAB is a continuation volume: name the first volume, DISK1.CAB"},
       {},
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}},
      // Without DISK1.CAB, DISK2.CAB stands first: the stand-in gives what it can.
      {"the first cabinet missing",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "DISK1.CAB",
       {"*.CAB", "OUT\\"},
       1,
       laterFiles,
       {"DISK3.CAB: a volume of the set of DISK2.CAB, passed over", "begins in DISK1.CAB (Disk 1), which is not here"},
       {"DISK2.CAB: a volume", "continuation volume"},
       {"DISK2.CAB", "DISK3.CAB"}},
      {"the first cabinet missing, a later one named",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "DISK1.CAB",
       {"DISK2.CAB", "OUT\\"},
       1,
       laterFiles,
       {"begins in DISK1.CAB (Disk 1), which is not here"},
       {"continuation volume"},
       {"DISK2.CAB", "DISK3.CAB"}},
      // DISK2.CAB and DISK3.CAB name each other as the cabinet before: no
      // first cabinet is found back from either, so each stands first.
      {"a loop of names back",
       {"DISK3.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "",
       {"DISK3.CAB", "OUT\\"},
       1,
       {"C.TXT", "SUB\\D.TXT", "E.DAT", "EMPTY.TXT"},
       {},
       {"continuation volume"},
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}},
      {"a loop of names back, by a pattern",
       {"DISK3.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "",
       {"*.CAB", "OUT\\"},
       0,
       {},
       {"DISK2.CAB: a volume of the set of DISK1.CAB, passed over",
        "DISK3.CAB: a volume of the set of DISK1.CAB, passed over"},
       {},
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}},
      // DISK3.CAB of another set is an archive of its own.
      {"another set ID",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x4321,
       "",
       {"DISK3.CAB", "OUT\\"},
       1,
       {"C.TXT", "SUB\\D.TXT", "E.DAT", "EMPTY.TXT"},
       {},
       {"continuation volume"},
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}},
      // /B moves the set that failed; DISK2.CAB, moved with it, is passed over.
      {"/B moves the set",
       {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"},
       0x1234,
       "DISK3.CAB",
       {"*.CAB", "OUT\\", "/BBAD"},
       1,
       {"A.TXT"},
       {"DISK2.CAB: a volume of the set of DISK1.CAB, passed over"},
       {},
       {"bad/DISK1.CAB", "bad/DISK2.CAB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(Host("work"));
    WriteSet(folders, c.headerNames, c.thirdSetId);
    if (*c.gone) fs::remove(Host(std::string("work/") + c.gone));
    RunResult r = Qx(c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    if (c.files == std::vector<std::string>{kNone}) EXPECT_FALSE(Exists("work/out")) << r.out;
    else EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, c.files)) << r.out;
    for (const std::string& text : c.said) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    for (const std::string& text : c.notSaid) EXPECT_EQ(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    std::vector<std::string> left;
    for (const auto& [name, bytes] : FilesIn("work"))
      if (name.rfind("out/", 0) != 0) left.push_back(name);
    EXPECT_EQ(left, c.left) << r.out;
  }
}

TEST_F(CabSets, ALaterCabinetGivesItsFilesAndTheRest) {
  // The names in the headers differ in case from the files on disk.
  const std::vector<CabFolder> folders = SetFolders(CabMethod::kMszip);
  WriteSet(folders, {"disk1.cab", "Disk2.Cab", "disk3.CAB"});
  struct {
    const char* cabinet;
    std::vector<std::string> files;
  } cases[] = {
      // SPAN.BIN begins in DISK1.CAB, which is taken for its data.
      {"DISK2.CAB", {"SPAN.BIN", "C.TXT", "SUB\\D.TXT", "E.DAT", "EMPTY.TXT"}},
      {"DISK3.CAB", {"SPAN.BIN", "C.TXT", "SUB\\D.TXT", "E.DAT", "EMPTY.TXT"}},
      {"disk1.cab", {}},
  };
  for (const auto& c : cases) {
    fs::remove_all(Host("work/out"));
    RunResult r = StandIn("extract", {"/E", "/L", "OUT", c.cabinet});
    EXPECT_EQ(r.exitCode, 0) << c.cabinet << r.out;
    EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, c.files)) << c.cabinet;
  }
  RunResult list = StandIn("extract", {"/D", "DISK1.CAB"});
  EXPECT_EQ(list.exitCode, 0) << list.out;
  for (const char* name : {"A.TXT", "SPAN.BIN", "SUB\\D.TXT", "EMPTY.TXT"})
    EXPECT_NE(list.out.find(name), std::string::npos) << name << list.out;
}

TEST_F(CabSets, ACabinetThatIsNotThere) {
  const std::vector<CabFolder> folders = SetFolders(CabMethod::kLzx);
  struct {
    const char* label;
    const char* gone;  // removed after the set is written
    std::uint16_t thirdSetId;
    const char* cabinet;
    std::vector<std::string> files;  // extracted all the same
    std::vector<std::string> said;
  } cases[] = {
      {"last missing",
       "DISK3.CAB",
       0x1234,
       "DISK1.CAB",
       {"A.TXT"},
       {"SPAN.BIN  continues in DISK3.CAB (Disk 3), which is not here",
        "DISK1.CAB: the set goes on in DISK3.CAB (Disk 3), which is not here"}},
      {"middle missing",
       "DISK2.CAB",
       0x1234,
       "DISK1.CAB",
       {"A.TXT"},
       {"SPAN.BIN  continues in DISK2.CAB (Disk 2), which is not here", "the set goes on in DISK2.CAB (Disk 2)"}},
      {"first missing",
       "DISK1.CAB",
       0x1234,
       "DISK3.CAB",
       {"C.TXT", "SUB\\D.TXT", "E.DAT", "EMPTY.TXT"},
       {"SPAN.BIN  begins in DISK1.CAB (Disk 1), which is not here"}},
      {"another set",
       "",
       0x4321,
       "DISK1.CAB",
       {"A.TXT"},
       {"SPAN.BIN  continues in DISK3.CAB (Disk 3), which belongs to another set"}},
  };
  for (const auto& c : cases) {
    WriteSet(folders, {"DISK1.CAB", "DISK2.CAB", "DISK3.CAB"}, c.thirdSetId);
    if (*c.gone) fs::remove(Host(std::string("work/") + c.gone));
    fs::remove_all(Host("work/out"));
    RunResult r = StandIn("extract", {"/E", "/L", "OUT", c.cabinet});
    EXPECT_EQ(r.exitCode, 1) << c.label << r.out;
    EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, c.files)) << c.label << r.out;
    for (const std::string& text : c.said) EXPECT_NE(r.out.find(text), std::string::npos) << c.label << r.out;
  }
  // Through QX: its run fails, and what was there is out.
  fs::remove_all(Host("work/out"));
  fs::remove(Host("work/DISK3.CAB"));
  RunResult r = Qx({"DISK1.CAB", "OUT\\"});
  EXPECT_NE(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("DISK3.CAB (Disk 3), which is not here"), std::string::npos) << r.out;
  EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, {"A.TXT"}));
}

TEST_F(CabSets, DamageInALaterCabinet) {
  // A.TXT in a folder of its own, so SPAN.BIN's blocks are read for SPAN.BIN alone.
  std::vector<CabFolder> folders = SetFolders(CabMethod::kMszip);
  folders.insert(folders.begin(), CabFolder{CabMethod::kStored, 0, {folders[0].files[0]}});
  folders[1].files.erase(folders[1].files.begin());
  std::vector<CabSetCabinet> cabs = {{"DISK1.CAB", "", 2}, {"DISK2.CAB", "", 2, true}, {"DISK3.CAB", "", 0}};
  std::vector<std::string> set = CabSet(folders, cabs);
  for (std::size_t i = 0; i < 3; ++i) Write("work/DISK" + std::to_string(i + 1) + ".CAB", set[i]);
  Write("work/DISK3.CAB", set[2].substr(0, 20));
  RunResult r = StandIn("extract", {"/E", "/L", "OUT", "DISK1.CAB"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, {"A.TXT"}));
  EXPECT_NE(r.out.find("the set goes on in DISK3.CAB, which is damaged"), std::string::npos) << r.out;
  // SPAN.BIN needs the cabinet cut short: said before its bad block in DISK2.CAB is read.
  EXPECT_NE(r.out.find("SPAN.BIN  continues in DISK3.CAB, which is damaged"), std::string::npos) << r.out;
  // With DISK3.CAB whole, the bad block fails SPAN.BIN alone.
  Write("work/DISK3.CAB", set[2]);
  fs::remove_all(Host("work/out"));
  r = StandIn("extract", {"/E", "/L", "OUT", "DISK1.CAB"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  Files rest = Expected(folders, {});
  rest.erase("span.bin");
  EXPECT_EQ(Summary(FilesIn("work/out")), rest);
  EXPECT_NE(r.out.find("SPAN.BIN  damaged (bad checksum)"), std::string::npos) << r.out;
}

TEST_F(CabSets, LzxAndQuantumCabinets) {
  struct {
    CabMethod method;
    unsigned windowBits;
    std::vector<CabMember> files;
  } cases[] = {
      // An odd size (a pad byte after the block), several frames, an empty file.
      {CabMethod::kLzx, 15, {{"ODD.TXT", Bytes(777, 6)}, {"BIG\\FRAMES.BIN", Bytes(100001, 7)}, {"NONE", ""}}},
      {CabMethod::kLzx, 18, {{"ODD.TXT", Bytes(777, 6)}, {"BIG\\FRAMES.BIN", Bytes(100001, 7)}, {"NONE", ""}}},
      {CabMethod::kLzx, 21, {{"ODD.TXT", Bytes(777, 6)}, {"BIG\\FRAMES.BIN", Bytes(100001, 7)}, {"NONE", ""}}},
      // Literals of all four quarters of the byte values.
      {CabMethod::kQuantum, 10, {{"Q.TXT", Bytes(200, 8)}, {"NONE", ""}, {"SUB\\R.BIN", Bytes(250, 9)}}},
      {CabMethod::kQuantum, 21, {{"Q.TXT", Bytes(1, 8)}, {"SUB\\R.BIN", Bytes(460, 9)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.windowBits));
    const std::vector<CabFolder> folders = {{c.method, c.windowBits, c.files}};
    Write("work/DISK1.CAB", Cabinet(folders));
    fs::remove_all(Host("work/out"));
    RunResult r = Qx({"DISK1.CAB", "OUT\\"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Summary(FilesIn("work/out")), Expected(folders, {}));
    EXPECT_EQ(Summary(FilesIn("work/out")), Theirs());
    RunResult list = StandIn("extract", {"/D", "DISK1.CAB"});
    EXPECT_NE(list.out.find(c.method == CabMethod::kLzx ? "LZX" : "Quantum"), std::string::npos) << list.out;
  }
}

}  // namespace
