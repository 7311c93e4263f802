// RAR's and UNRAR's line: rar command [-switches] archive [specs] [target\].
// Commands x (with paths), e (flat), l and v (list), t (test), p (print).
// Switches anywhere after the command: -o+ replace, -o- keep, -u update,
// -p<password>, -y (no questions; existing files are still kept unless -o+),
// -c- (no comments) and -std, -inul, -idq (messages) have nothing to change.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParseRarLine(const Words& words, Request& rq, std::string& error) {
  const std::string command = words.empty() ? std::string() : Lower(words[0]);
  if (command == "lt" || command == "vt") rq.action = Action::kList;  // the technical listings
  else if (!LeadingCommand(words, rq, error)) return false;
  bool switches = true;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (switches && w == "--") {
      switches = false;
    } else if (switches && w.size() > 1 && w[0] == '-') {
      std::string s = Lower(w);
      if (s == "-o+") rq.existing = Existing::kReplace;
      else if (s == "-o-") rq.existing = Existing::kKeep;
      else if (s == "-u" || s == "-f") rq.existing = Existing::kUpdate;
      else if (s.rfind("-p", 0) == 0 && s != "-p-") rq.password = w.substr(2);
      else if (s == "-p-" || s == "-y" || s == "-c-" || s == "-std" || s == "-inul" || s == "-idq" || s == "-idp" ||
               s == "-idc")
        ;
      else {
        error = "unknown switch " + w;
        return false;
      }
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else if (IsDirectoryWord(w) && i + 1 == words.size()) {
      rq.target = w;
    } else {
      rq.specs.push_back(w);
    }
  }
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
