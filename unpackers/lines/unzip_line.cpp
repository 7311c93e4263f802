// UNZIP's line: unzip [-opts] archive [specs] [-x excluded] [-d dir].
// Options may be bundled (-oq). QX sends -o, -u, -n, -v, -p, -t and always
// "-s -C"; -s (blanks to underscores) is accepted and has no work to do on
// long names, -C (case-insensitive specs) is how specs always match. Every
// plain word after -x (the archive aside) is an exclusion, matched as specs
// are; a member that matches one is left out.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseUnzipLine(const Words& words, Request& rq, std::string& error) {
  bool excluding = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && w[0] == '-') {
      for (std::size_t k = 1; k < w.size(); ++k) {
        switch (w[k]) {
          case 'v':
          case 'l':
          case 'Z': rq.action = Action::kList; break;
          case 'p':
          case 'c': rq.action = Action::kPrint; break;
          case 't': rq.action = Action::kTest; break;
          case 'o': rq.existing = Existing::kReplace; break;
          case 'u':
          case 'f': rq.existing = Existing::kUpdate; break;
          case 'n': rq.existing = Existing::kKeep; break;
          case 'j': rq.withPaths = false; break;
          case 'x': excluding = true; break;
          case 's':
          case 'C':
          case 'q':
          case 'a':
          case 'L':
          case 'X': break;
          case 'P':
            if (k + 1 < w.size()) rq.password = w.substr(k + 1);
            else if (i + 1 < words.size()) rq.password = words[++i];
            k = w.size();
            break;
          case 'd':
            if (k + 1 < w.size()) rq.target = w.substr(k + 1);
            else if (i + 1 < words.size()) rq.target = words[++i];
            k = w.size();
            break;
          default: error = "unknown option -" + std::string(1, w[k]); return false;
        }
      }
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else {
      (excluding ? rq.excluded : rq.specs).push_back(w);
    }
  }
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
