// VEX's line: vex command [-switches] archive [specs]. Commands x (with
// paths), e (flat), l and v (list), t (test), p (print). Switches anywhere
// after the command: -yo replaces existing files (else they are kept),
// -p<password> opens encrypted files, -r (subdirectories), -c- (no
// comments) and -y (no questions; none is asked) change nothing here.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseVexLine(const Words& words, Request& rq, std::string& error) {
  if (!LeadingCommand(words, rq, error)) return false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && w[0] == '-') {
      std::string s = Lower(w);
      if (s == "-yo") rq.existing = Existing::kReplace;
      else if (s.rfind("-p", 0) == 0 && s.size() > 2) rq.password = w.substr(2);
      else if (s == "-r" || s == "-c-" || s == "-y" || s == "-p") {
      } else {
        error = "unknown switch " + w;
        return false;
      }
    } else {
      PlaceWord(w, rq);
    }
  }
  if (!ArchiveNamed(rq, error)) return false;
  return true;
}

}  // namespace unpack
