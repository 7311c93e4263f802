// BUNZIP2's line: bunzip2 [-switches] file. It unpacks into the current
// directory (the target QX entered) under the file's name less .bz2; -t
// tests, -c writes to standard output, -f replaces an existing file (else it
// is kept), -k keeps the input (it is never removed: QX's /D does that);
// -v, -q, -s and -d change nothing.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseBunzip2Line(const Words& words, Request& rq, std::string& error) {
  rq.withPaths = false;
  for (const std::string& w : words) {
    if (w == "--") continue;
    if (w.size() > 1 && w[0] == '-') {
      for (std::size_t k = 1; k < w.size(); ++k) {
        switch (w[k]) {
          case 't': rq.action = Action::kTest; break;
          case 'c': rq.action = Action::kPrint; break;
          case 'f': rq.existing = Existing::kReplace; break;
          case 'd':
          case 'k':
          case 'v':
          case 'q':
          case 's': break;
          case 'z': error = "this bunzip2 only decompresses"; return false;
          default: error = "unknown option -" + std::string(1, w[k]); return false;
        }
      }
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else {
      error = "one file at a time";
      return false;
    }
  }
  if (!ArchiveNamed(rq, error)) return false;
  return true;
}

}  // namespace unpack
