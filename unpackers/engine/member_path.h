// Where a stored name may be written: the components below the target,
// with everything that could leave it taken out.
#pragma once
#include <string>
#include <vector>

namespace unpack {

struct SafePath {
  std::vector<std::string> dirs;  // directories below the target
  std::string name;               // the file's own name
  bool unsafe = false;            // a ".." component or no name at all: never written
  bool empty = false;             // nothing but "." and separators: the target itself
  bool trimmed = false;           // a drive or a leading "\" was dropped
};

// Splits a stored name at "/" and "\"; drops a leading drive and root, "."
// and empty components; marks "..". Characters a DOS long name cannot hold
// (control characters and \ / : * ? " < > |) become "_", trailing blanks and
// dots are dropped. With flat, only the last component is kept.
SafePath MakeSafePath(const std::string& stored, bool flat);

// For a drive without long names: every component in 8.3 form, as a DOS
// unpacker makes it: blanks and inner dots left out, characters an 8.3 name
// cannot hold made "_", name and extension cut to 8 and 3 ("Long Name.txt"
// becomes "LONGNAME.TXT").
void ToShortNames(SafePath& path);
std::string ShortComponent(const std::string& component);

}  // namespace unpack
