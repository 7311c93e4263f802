// LZOP's line: lzop [-switches] archive. -d unpacks (into the current
// directory, under the stored name), -l lists, -t tests, -c prints to
// standard output, -f replaces existing files (else they are kept), -q and
// -v only change the messages. (An unpacking line whose standard output is
// the printer prints the members instead: main.cpp.)
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseLzopLine(const Words& words, Request& rq, std::string& error) {
  bool unpack = false;
  rq.withPaths = false;
  for (const std::string& w : words) {
    if (w.size() > 1 && w[0] == '-') {
      for (std::size_t k = 1; k < w.size(); ++k) {
        switch (w[k]) {
          case 'd': unpack = true; break;
          case 'x': unpack = true; break;
          case 'l': rq.action = Action::kList; break;
          case 't': rq.action = Action::kTest; break;
          case 'c': rq.action = Action::kPrint; break;
          case 'f': rq.existing = Existing::kReplace; break;
          case 'q':
          case 'v':
          case 'n':
          case 'N': break;
          default: error = "unknown option -" + std::string(1, w[k]); return false;
        }
      }
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else {
      error = "one archive at a time";
      return false;
    }
  }
  if (!ArchiveNamed(rq, error)) return false;
  if (rq.action == Action::kExtract && !unpack) {
    error = "this lzop only unpacks: -d, -l, -t";
    return false;
  }
  return true;
}

}  // namespace unpack
