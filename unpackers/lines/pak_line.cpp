// PAK's line: pak command [/switches] archive [target\] [specs]. Commands
// e and x extract (with the stored paths when /i is given, as QX's line has
// it, else flat), v and l list, t tests, p prints. /wa replaces existing
// files, /wo replaces older ones (and extracts missing files), /wn keeps
// them (the default); /g<password> is accepted.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParsePakLine(const Words& words, Request& rq, std::string& error) {
  if (!LeadingCommand(words, rq, error)) return false;
  bool paths = false;  // e and x alike: flat unless /i
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && w[0] == '/') {
      std::string s = Lower(w);
      if (s == "/i") paths = true;
      else if (s == "/wa") rq.existing = Existing::kReplace;
      else if (s == "/wo") rq.existing = Existing::kUpdate;
      else if (s == "/wn") rq.existing = Existing::kKeep;
      else if (s.rfind("/g", 0) == 0 && s.size() > 2) rq.password = w.substr(2);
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
