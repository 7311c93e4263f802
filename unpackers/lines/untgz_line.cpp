// UNTGZ's line: untgz [-l | -t | -x] [-y] [-d dir] archive [specs]. Without
// -l or -t it extracts, with the stored paths; -y replaces existing files.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseUntgzLine(const Words& words, Request& rq, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    std::string s = Lower(w);
    if (s == "-l") rq.action = Action::kList;
    else if (s == "-t") rq.action = Action::kTest;
    else if (s == "-x") rq.action = Action::kExtract;
    else if (s == "-y") rq.existing = Existing::kReplace;
    else if (s == "-d" && i + 1 < words.size()) rq.target = words[++i];
    else if (w.size() > 1 && w[0] == '-') {
      error = "unknown option " + w;
      return false;
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else {
      rq.specs.push_back(w);
    }
  }
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
