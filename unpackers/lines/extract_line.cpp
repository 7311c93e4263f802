// EXTRACT's line (the cabinet program of MS-DOS):
//   EXTRACT [/Y] [/A] [/D | /E] [/L dir] cabinet [files]
// /E extracts every file (as does a line naming none), /D lists, /L names
// the directory to extract into (default: the current one), /Y replaces
// existing files (else they are kept). /A (follow the cabinet set) is
// taken; the set is always followed. Switches may start with "-" too.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseExtractLine(const Words& words, Request& rq, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() >= 2 && (w[0] == '/' || w[0] == '-')) {
      const std::string s = Lower(w.substr(1));
      if (s == "y") rq.existing = Existing::kReplace;
      else if (s == "d") rq.action = Action::kList;
      else if (s == "e" || s == "a") continue;
      else if (s == "l" && i + 1 < words.size()) rq.target = words[++i];
      else {
        error = "unknown switch " + w;
        return false;
      }
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else {
      rq.specs.push_back(w);
    }
  }
  if (!ArchiveNamed(rq, error)) return false;
  return true;
}

}  // namespace unpack
