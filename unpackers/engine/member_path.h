// Where a stored name may be written: the components below the target,
// with everything that could leave it taken out.
#pragma once
#include <string>
#include <vector>

namespace unpack {

struct SafePath {
  std::vector<std::string> dirs;  // directories below the target
  std::string name;               // the file's own name
  bool unsafe = false;            // a ".." component: never written
  bool trimmed = false;           // a drive or a leading "\" was dropped
};

// Splits a stored name at "/" and "\"; drops a leading drive and root, "."
// and empty components; marks "..". Characters a DOS long name cannot hold
// (control characters and \ / : * ? " < > |) become "_", trailing blanks and
// dots are dropped. With flat, only the last component is kept.
SafePath MakeSafePath(const std::string& stored, bool flat);

}  // namespace unpack
