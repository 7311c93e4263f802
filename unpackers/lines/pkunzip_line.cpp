// PKUNZIP's line: pkunzip [options] archive [target\] [specs]. Options start
// with "-" or "/": -v list, -p print (to standard output), -t test, -o
// replace, -n only newer, -d keep the stored paths, -s<password>. Several
// letters may share one word (-od); -s takes the rest of its word.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParsePkunzipLine(const Words& words, Request& rq, std::string& error) {
  rq.withPaths = false;
  for (const std::string& w : words) {
    if (w.size() > 1 && (w[0] == '-' || w[0] == '/')) {
      for (std::size_t k = 1; k < w.size(); ++k) {
        char c = static_cast<char>(w[k] | 0x20);
        switch (c) {
          case 'v':
            rq.action = Action::kList;
            k = w.size();
            break;  // -v may carry sort letters
          case 'p':
          case 'c':
            rq.action = Action::kPrint;
            k = w.size();
            break;
          case 't': rq.action = Action::kTest; break;
          case 'o': rq.existing = Existing::kReplace; break;
          case 'n':
          case 'f': rq.existing = Existing::kUpdate; break;
          case 'd': rq.withPaths = true; break;
          case 'e':
          case 'q':
          case 'j': break;
          case 's':
            rq.password = w.substr(k + 1);
            k = w.size();
            break;
          default: error = "unknown option " + w; return false;
        }
      }
    } else {
      PlaceWord(w, rq);
    }
  }
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
