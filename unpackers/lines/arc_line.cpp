// The ARC family's two lines, told apart by the first word:
// - the dash form (PKUNPAK, and ARC when named for the ARC type):
//   pkunpak [-v | -p | -t] [-r | -n] [-g<password>] archive [target\] [specs]
//   -v lists, -p prints, -t tests, -r replaces existing files, -n extracts
//   only newer members (and missing files); otherwise existing files are kept;
// - the letter form (ARC): arc x|e|l|v|p|t [-o] [-g<password>] archive [specs]
//   x and e extract, l and v list, p prints, t tests, -o replaces.
// Either way nothing from the archive is ever run.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseArcLine(const Words& words, Request& rq, std::string& error) {
  std::size_t i = 0;
  bool letterForm = !words.empty() && CommandLetter(words[0], rq);
  if (letterForm) i = 1;
  // ARC's other commands (add, move, update, freshen, delete, run, convert)
  // are refused rather than taken for an archive name.
  if (!letterForm && !words.empty() && words[0].size() == 1 &&
      std::string("amufdrcAMUFDRC").find(words[0]) != std::string::npos) {
    error = "unknown command " + words[0];
    return false;
  }
  for (; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w.size() > 1 && w[0] == '-') {
      std::string s = Lower(w);
      if (s.rfind("-g", 0) == 0 && s.size() > 2) rq.password = w.substr(2);
      else if (s == "-o" && letterForm) rq.existing = Existing::kReplace;
      else if (s == "-r" && !letterForm) rq.existing = Existing::kReplace;
      else if (s == "-n" && !letterForm) rq.existing = Existing::kUpdate;
      else if (s == "-v" && !letterForm) rq.action = Action::kList;
      else if (s == "-p" && !letterForm) rq.action = Action::kPrint;
      else if (s == "-t" && !letterForm) rq.action = Action::kTest;
      else if (s == "-x" && !letterForm) rq.action = Action::kExtract;
      else {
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
