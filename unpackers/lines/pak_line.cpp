// PAK's line: pak command [/switches] archive [target\] [specs]. Commands
// e and x extract (with the stored paths when /i is given, as QX's line has
// it, else flat), v and l list, t tests, p prints. /wa replaces existing
// files, /wo replaces older ones (and extracts missing files), /wn keeps
// them (the default); /g<password> is accepted.
#include "unpackers/lines/lines.h"

namespace unpack {

bool ParsePakLine(const Words& words, Request& rq, std::string& error) {
  if (words.empty()) {
    error = "no command";
    return false;
  }
  std::string command = Lower(words[0]);
  bool paths = false;
  if (command == "e" || command == "x") rq.action = Action::kExtract;
  else if (command == "v" || command == "l") rq.action = Action::kList;
  else if (command == "t") rq.action = Action::kTest;
  else if (command == "p") rq.action = Action::kPrint;
  else {
    error = "unknown command " + words[0];
    return false;
  }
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
    } else if (rq.archive.empty()) {
      rq.archive = w;
    } else if (IsDirectoryWord(w) && rq.target.empty() && rq.specs.empty()) {
      rq.target = w;
    } else {
      rq.specs.push_back(w);
    }
  }
  rq.withPaths = paths;
  if (rq.archive.empty()) error = "no archive named";
  return !rq.archive.empty();
}

}  // namespace unpack
