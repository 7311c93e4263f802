// File specifications against stored names, and the safe form of a stored
// name below the target.
#include <gtest/gtest.h>

#include "unpackers/engine/filespec.h"
#include "unpackers/engine/member_path.h"

namespace {

TEST(MemberNames, SpecificationsFollowTheDosWildcardRules) {
  const struct {
    const char* spec;
    const char* member;
    bool matches;
  } kCases[] = {
      // clang-format off
      {"*.*", "README", true},           {"*.*", "dir/notes.txt", true},     {"*", "a.b.c", true},
      {"*.TXT", "dir/Notes.txt", true},  {"*.TXT", "notes.text", false},     {"*.TX", "a.txt", false},
      {"A?.TXT", "A.TXT", true},         {"A?.TXT", "AB.TXT", true},         {"A?.TXT", "ABC.TXT", false},
      {"*.", "README", true},            {"*.", "README.TXT", false},        {"README", "docs/readme", true},
      {"README", "README.TXT", false},   {"*.GZ", "x.tar.gz", true},         {"long*", "sub/Long Name.txt", true},
      {"*name.txt", "sub/Long Name.txt", true}, {"SUB\\*.TXT", "sub/a.txt", true}, {"SUB\\*.TXT", "a.txt", false},
      {"SUB\\*.TXT", "sub/deep/a.txt", false},  {"\x8E*", "\x84rger.txt", true},  // CP437 case: Ä and ä
      // clang-format on
  };
  for (const auto& c : kCases) EXPECT_EQ(unpack::SpecMatches(c.spec, c.member), c.matches) << c.spec << " " << c.member;
  EXPECT_TRUE(unpack::AnySpecMatches({}, "x"));
  EXPECT_TRUE(unpack::AnySpecMatches({"*.DOC", "*.TXT"}, "a.txt"));
  EXPECT_FALSE(unpack::AnySpecMatches({"*.DOC"}, "a.txt"));
}

TEST(MemberNames, StoredNamesNeverLeaveTheTarget) {
  const struct {
    const char* stored;
    bool flat;
    std::vector<std::string> dirs;
    const char* name;
    bool unsafe;
    bool trimmed;
  } kCases[] = {
      {"a.txt", false, {}, "a.txt", false, false},
      {"sub/Long Name.txt", false, {"sub"}, "Long Name.txt", false, false},
      {"sub/Long Name.txt", true, {}, "Long Name.txt", false, false},
      {"/etc/passwd", false, {"etc"}, "passwd", false, true},
      {"C:\\DOS\\X.COM", false, {"DOS"}, "X.COM", false, true},
      {"./a/./b", false, {"a"}, "b", false, false},
      {"../up.txt", false, {}, "up.txt", true, false},
      {"a/../../b", true, {}, "b", true, false},
      {"x/a:b*c?.txt", false, {"x"}, "a_b_c_.txt", false, false},
      {"dots.../end. ", false, {"dots"}, "end", false, false},
      {"", false, {}, "", true, false},
      {"./", false, {}, "", true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    unpack::SafePath p = unpack::MakeSafePath(c.stored, c.flat);
    EXPECT_EQ(p.unsafe, c.unsafe);
    EXPECT_EQ(p.empty, c.stored[0] == 0 || c.stored == std::string("./"));
    if (c.unsafe) continue;
    EXPECT_EQ(p.dirs, c.dirs);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.trimmed, c.trimmed);
  }
}

}  // namespace

namespace {

TEST(MemberNames, ShortFormsForDrivesWithoutLongNames) {
  const struct {
    const char* component;
    const char* shortForm;
  } kCases[] = {{"Long Name.txt", "LONGNAME.TXT"}, {"a.txt", "A.TXT"},    {"archive.tar.gz", "ARCHIVET.GZ"},
                {"x+y=z.text", "X_Y_Z.TEX"},       {".profile", "_.PRO"}, {"README", "README"},
                {"\x84rger.txt", "\x8ERGER.TXT"}};
  for (const auto& c : kCases) EXPECT_EQ(unpack::ShortComponent(c.component), c.shortForm) << c.component;
}

}  // namespace
