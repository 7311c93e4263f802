// ARJ's line: arj command [-switches] archive [target\] [specs]. Commands
// x (with paths), e (flat), l and v (list), t (test), p (print). Switches
// stand anywhere after the command: -jy with the o modifier (-jyyco) and
// -jyo replace existing files, -u updates (newer members and missing files),
// -g<password> opens garbled members, -v follows the volumes (always done),
// -y answers every question (none is asked).
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseArjLine(const Words& words, Request& rq, std::string& error) {
  if (!LeadingCommand(words, rq, error)) return false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && w[0] == '-') {
      std::string s = Lower(w);
      if (s.rfind("-jy", 0) == 0) {
        if (s.find('o', 3) != std::string::npos) rq.existing = Existing::kReplace;
      } else if (s == "-u" || s == "-f") {
        rq.existing = Existing::kUpdate;
      } else if (s.rfind("-g", 0) == 0 && s.size() > 2) {
        rq.password = w.substr(2);
      } else if (s.rfind("-v", 0) == 0 || s == "-y" || s == "-i" || s == "-hq") {
      } else {
        error = "unknown switch " + w;
        return false;
      }
    } else {
      PlaceWord(w, rq);
    }
  }
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
