// LHA's (and LHARK's) line: lha command [-switches] archive [target\] [specs].
// Commands e (extract; flat unless -p or -x), x (with paths), l and v
// (list), t (test), p (print). Switches start with "-" or "/" and stand
// anywhere: -p and -x keep the stored paths, -c replaces existing files
// (no time check), -m and -m1 ask nothing (never done anyway), -a (all
// attributes) is accepted.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseLhaLine(const Words& words, Request& rq, std::string& error) {
  if (!LeadingCommand(words, rq, error)) return false;
  bool paths = Lower(words[0]) == "x";  // e and the others are flat unless a switch says
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && (w[0] == '-' || w[0] == '/')) {
      std::string s = Lower(w.substr(1));
      if (s == "p" || s == "x" || s == "x1" || s == "p1") paths = true;
      else if (s == "c" || s == "c1") rq.existing = Existing::kReplace;
      else if (s == "m" || s == "m1" || s == "a" || s == "a1" || s == "n" || s == "n1")
        ;
      else {
        error = "unknown switch " + w;
        return false;
      }
    } else {
      PlaceWord(w, rq);
    }
  }
  rq.withPaths = paths;
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
