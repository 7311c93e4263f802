// The engine over a fake backend that hands out scripted members: what a
// listing, a test and an extraction say and write, names that must not
// leave the target, and how failures of the archive or of one member end
// the run.
#include "unpackers/engine/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/dos_drive_fixture.h"

namespace unpack {
namespace {

// One scripted member: its header, its bytes and how reading it ends (the
// bytes are handed out before a failure, as a decoder finds a bad CRC only
// at the end).
struct Scripted {
  Member header;
  std::string data;
  Status read = Status::kOk;
};

Scripted File(const std::string& name, const std::string& data, Status read = Status::kOk) {
  Scripted s;
  s.header.name = name;
  s.header.size = data.size();
  s.header.packed = data.size() / 2;
  s.header.method = "Fake";
  s.header.date = (10 << 9) | (3 << 5) | 14;  // 14 March 1990
  s.header.time = (12 << 11) | (30 << 5);
  s.data = data;
  s.read = read;
  return s;
}

Scripted Dir(const std::string& name) {
  Scripted s = File(name, "");
  s.header.isDir = true;
  return s;
}

class FakeBackend : public Backend {
 public:
  void AllowPasswordQuestions(PasswordQuestion) override { questionsAllowed = true; }
  Status Open(const std::string& dosArchive, const std::string& password) override {
    openedAs = dosArchive;
    openedWith = password;
    return open;
  }
  Status Next(Member& member) override {
    if (next_ >= members.size()) return afterLast;
    member = members[next_++].header;
    return Status::kOk;
  }
  Status Read(DataSink& sink) override {
    const Scripted& s = members[next_ - 1];
    reads.push_back(s.header.name);
    if (!s.data.empty() && !sink.Put(s.data.data(), s.data.size())) return Status::kSinkFailed;
    return s.read;
  }
  std::string ErrorText() const override { return "fake trouble"; }

  Status open = Status::kOk;
  std::vector<Scripted> members;
  Status afterLast = Status::kEnd;  // what Next says after the last member
  std::string openedAs, openedWith;
  bool questionsAllowed = false;
  std::vector<std::string> reads;

 private:
  std::size_t next_ = 0;
};

const ArchiveKind kKind = {"FAKE", {".FAK", ".ZIP"}};

// The DOS layer makes new host names in lower case: target OUT is out/.
class EngineTest : public DosDriveTest {
 protected:
  void SetUp() override {
    DosDriveTest::SetUp();
    Write("A.FAK", "archive");
    request.archive = "A.FAK";
  }
  // Runs the request; what the engine said is in said.
  Outcome Go() {
    testing::internal::CaptureStdout();
    Outcome o = RunRequest(request, backend, kKind);
    said = testing::internal::GetCapturedStdout();
    return o;
  }
  bool Says(const std::string& text) const { return said.find(text) != std::string::npos; }

  FakeBackend backend;
  Request request;
  std::string said;
};

TEST_F(EngineTest, ListingShowsEveryMemberAndTotals) {
  request.action = Action::kList;
  Scripted stream = File("stream", "0123456789");
  stream.header.sizeKnown = false;  // a lone stream: only reading tells its size
  stream.header.size = 0;
  Scripted link = File("docs/link", "");
  link.header.isLink = true;
  backend.members = {File("docs/readme.txt", std::string(200, 'r')), stream, link};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_TRUE(Says("Archive: A.FAK\r\n")) << said;
  EXPECT_TRUE(Says("         200  Fake             100    50%  03-14-90  12:30  docs\\readme.txt\r\n")) << said;
  EXPECT_TRUE(Says("          10  Fake               5    50%  03-14-90  12:30  stream\r\n")) << said;
  EXPECT_TRUE(Says("Link") && Says("docs\\link\r\n")) << said;
  EXPECT_TRUE(Says("3 files\r\n")) << said;
  // Only the member of unknown size is read; nothing is written.
  EXPECT_EQ(backend.reads, std::vector<std::string>{"stream"});
  EXPECT_FALSE(Exists("docs"));
}

TEST_F(EngineTest, TestReadsEveryMemberAndCountsFailures) {
  request.action = Action::kTest;
  backend.members = {File("good.txt", "fine"), File("bad.txt", "broken", Status::kDamaged), File("ok2.txt", "x")};
  EXPECT_EQ(Go(), Outcome::kCheckFailed);
  EXPECT_TRUE(Says("Testing A.FAK\r\n")) << said;
  EXPECT_TRUE(Says("  Testing: good.txt  OK\r\n")) << said;
  EXPECT_TRUE(Says("  Testing: bad.txt  damaged (fake trouble)\r\n")) << said;
  EXPECT_TRUE(Says("  Testing: ok2.txt  OK\r\n")) << said;
  EXPECT_TRUE(Says("1 file(s) failed the test in A.FAK\r\n")) << said;
  EXPECT_FALSE(Says("No errors detected")) << said;
  EXPECT_EQ(backend.reads.size(), 3u);
  EXPECT_FALSE(Exists("good.txt"));

  backend = FakeBackend();
  backend.members = {File("good.txt", "fine")};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_TRUE(Says("No errors detected in A.FAK\r\n")) << said;
}

TEST_F(EngineTest, ExtractionWritesFilesAndDirectories) {
  backend.members = {Dir("empty/"), File("sub/deep/one.txt", "first"), File("two.txt", "second")};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_TRUE(Says("Archive: A.FAK\r\n")) << said;
  EXPECT_TRUE(Says("  Extracting: sub\\deep\\one.txt\r\n")) << said;
  EXPECT_EQ(Read("sub/deep/one.txt"), "first");
  EXPECT_EQ(Read("two.txt"), "second");
  EXPECT_TRUE(std::filesystem::is_directory(Host("empty")));
}

TEST_F(EngineTest, ExtractionIntoATargetWithoutPathsAndBySpecification) {
  request.target = "OUT";
  request.withPaths = false;
  request.specs = {"*.TXT"};
  backend.members = {Dir("sub/"), File("sub/one.txt", "1"), File("sub/two.dat", "2")};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_EQ(Read("out/one.txt"), "1") << said;
  EXPECT_FALSE(Exists("out/sub"));
  EXPECT_FALSE(Exists("out/two.dat"));
  EXPECT_EQ(backend.reads, std::vector<std::string>{"sub/one.txt"});

  backend = FakeBackend();
  backend.members = {File("a.dat", "a")};
  EXPECT_EQ(Go(), Outcome::kNoMatch);
  EXPECT_TRUE(Says("No files matching in A.FAK\r\n")) << said;
}

TEST_F(EngineTest, ExistingFilesAreKeptOrReplaced) {
  Write("keep.txt", "old");
  backend.members = {File("keep.txt", "new")};
  EXPECT_EQ(Go(), Outcome::kSkipped);
  EXPECT_TRUE(Says("(exists)")) << said;
  EXPECT_EQ(Read("keep.txt"), "old");

  request.existing = Existing::kReplace;
  backend = FakeBackend();
  backend.members = {File("keep.txt", "new")};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_EQ(Read("keep.txt"), "new");
}

// Names that would leave the target, and links, are skipped and said; the
// rest of the archive is still extracted.
TEST_F(EngineTest, UnsafeNamesAndLinksNeverLeaveTheTarget) {
  request.target = "OUT";
  Scripted link = File("link", "");
  link.header.isLink = true;
  backend.members = {File("../escape.txt", "x"), File("sub/../../up.txt", "x"), Dir("../outside/"), link,
                     File("fine.txt", "ok")};
  EXPECT_EQ(Go(), Outcome::kSkipped);
  EXPECT_TRUE(Says("  Skipping: ..\\escape.txt  (unsafe name)\r\n")) << said;
  EXPECT_TRUE(Says("  Skipping: sub\\..\\..\\up.txt  (unsafe name)\r\n")) << said;
  EXPECT_TRUE(Says("  Skipping: link  (a link)\r\n")) << said;
  EXPECT_FALSE(Exists("escape.txt"));
  EXPECT_FALSE(Exists("up.txt"));
  EXPECT_FALSE(Exists("outside"));
  EXPECT_FALSE(Exists("out/link"));
  EXPECT_EQ(Read("out/fine.txt"), "ok");
}

// A hard link to a file of this run becomes a copy of it; two members that
// come to one DOS name do not overwrite each other.
TEST_F(EngineTest, HardLinkCopiesAndNameClashes) {
  Scripted hard = File("copy.txt", "");
  hard.header.isLink = true;
  hard.header.hardLinkTo = "orig.txt";
  backend.members = {File("orig.txt", "body"), hard, File("ORIG.TXT", "other")};
  EXPECT_EQ(Go(), Outcome::kSkipped);
  EXPECT_EQ(Read("copy.txt"), "body");
  EXPECT_EQ(Read("orig.txt"), "body");
  EXPECT_TRUE(Says("  Skipping: ORIG.TXT  (same name as orig.txt)\r\n")) << said;
}

// The archive name takes the kind's default extensions when it has none;
// the backend is allowed to ask for a password only when the line gave none.
TEST_F(EngineTest, ArchiveNameAndPassword) {
  Write("B.ZIP", "archive");
  request.archive = "B";
  backend.members = {File("x", "x")};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_EQ(backend.openedAs, "B.ZIP");
  EXPECT_TRUE(backend.questionsAllowed);

  backend = FakeBackend();
  request.password = "Secret";
  request.existing = Existing::kReplace;
  backend.members = {File("x", "x")};
  EXPECT_EQ(Go(), Outcome::kOk);
  EXPECT_EQ(backend.openedWith, "Secret");
  EXPECT_FALSE(backend.questionsAllowed);
}

TEST_F(EngineTest, ArchiveFailuresEndTheRun) {
  struct Case {
    Status open;
    Status afterLast;
    Outcome outcome;
    const char* message;
  } cases[] = {
      {Status::kCannotOpen, Status::kEnd, Outcome::kNoArchive, "Cannot open A.FAK\r\n"},
      {Status::kNotArchive, Status::kEnd, Outcome::kBadArchive, "A.FAK is not a FAKE archive (fake trouble)\r\n"},
      {Status::kDamaged, Status::kEnd, Outcome::kBadArchive, "A.FAK is not a FAKE archive (fake trouble)\r\n"},
      // Headers broken after the first member: what came before stays.
      {Status::kOk, Status::kDamaged, Outcome::kBadArchive, "A.FAK: damaged archive (fake trouble)\r\n"},
  };
  for (const Case& c : cases) {
    backend = FakeBackend();
    backend.open = c.open;
    backend.afterLast = c.afterLast;
    backend.members = {File("first.txt", "1")};
    std::filesystem::remove(Host("first.txt"));
    EXPECT_EQ(Go(), c.outcome) << c.message;
    EXPECT_TRUE(Says(c.message)) << said;
    EXPECT_EQ(Exists("first.txt"), c.open == Status::kOk) << c.message;
  }
}

// A member that fails leaves no file under its name and does not replace an
// existing one; the worst failure of the run is its outcome.
TEST_F(EngineTest, MemberFailuresLeaveNothingBehind) {
  struct Case {
    Status read;
    Outcome outcome;
    const char* message;
  } cases[] = {
      {Status::kDamaged, Outcome::kCheckFailed, "  Extracting: bad.txt  damaged (fake trouble)\r\n"},
      {Status::kNeedPassword, Outcome::kBadPassword, "  Extracting: bad.txt  needs a password\r\n"},
      {Status::kBadPassword, Outcome::kBadPassword, "  Extracting: bad.txt  wrong password\r\n"},
      {Status::kUnsupported, Outcome::kCheckFailed, "  Extracting: bad.txt  unsupported method (fake trouble)\r\n"},
  };
  request.existing = Existing::kReplace;
  for (const Case& c : cases) {
    Write("kept.txt", "old");
    std::filesystem::remove(Host("bad.txt"));
    backend = FakeBackend();
    backend.members = {File("bad.txt", "partial bytes", c.read), File("kept.txt", "new", c.read),
                       File("good.txt", "fine")};
    EXPECT_EQ(Go(), c.outcome) << c.message;
    EXPECT_TRUE(Says(c.message)) << said;
    EXPECT_FALSE(Exists("bad.txt")) << c.message;
    EXPECT_EQ(Read("kept.txt"), "old") << c.message;
    EXPECT_EQ(Read("good.txt"), "fine") << c.message;
    // Nothing half-written is left beside the files either.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(root_)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 3) << c.message;  // A.FAK, kept.txt, good.txt
  }
}

// Printing puts the members' bytes on standard output and the messages on
// standard error. The engine keeps the messages there for the rest of the
// process, so this test stands last.
TEST_F(EngineTest, PrintSendsDataToOutputAndMessagesToError) {
  request.action = Action::kPrint;
  backend.members = {File("one.txt", "ONE\r\n"), File("two.txt", "TWO", Status::kDamaged)};
  testing::internal::CaptureStderr();
  EXPECT_EQ(Go(), Outcome::kCheckFailed);
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "ONE\r\nTWO");
  EXPECT_NE(errors.find("two.txt  damaged (fake trouble)"), std::string::npos) << errors;
}

}  // namespace
}  // namespace unpack
