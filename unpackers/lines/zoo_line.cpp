// ZOO's line: zoo command archive [files]. The command is a letter with
// modifiers after it (x, xO, xSO, xq ...) or a dash form (-t, -p, -x, -l,
// and the long words -extract, -test, -print, -list). x and e extract with
// the stored directories, l, L, v and V list, -t tests, -p and the
// modifier p print. Modifiers: O and S replace existing files (else they
// are kept), : leaves the directories out, q, /, . and N change nothing.
#include "unpackers/lines/lines.h"

namespace unpack {

namespace {

struct DashWord {
  const char* word;
  Action action;
};

const DashWord kDashWords[] = {
    {"extract", Action::kExtract}, {"test", Action::kTest}, {"print", Action::kPrint}, {"list", Action::kList}};

bool Modifiers(const std::string& rest, Request& rq, std::string& error) {
  for (char c : rest) {
    switch (c) {
      case 'O':
      case 'o':
      case 'S':
      case 's': rq.existing = Existing::kReplace; break;
      case ':': rq.withPaths = false; break;
      case 'p':
      case 'P': rq.action = Action::kPrint; break;
      case 'q':
      case 'Q':
      case '/':
      case '.':
      case 'N':
      case 'n': break;
      default: error = "unknown modifier " + std::string(1, c); return false;
    }
  }
  return true;
}

bool Command(const std::string& word, Request& rq, std::string& error) {
  if (word.size() > 1 && word[0] == '-') {
    const std::string s = Lower(word.substr(1));
    for (const DashWord& d : kDashWords)
      if (s.size() >= 2 && std::string(d.word).compare(0, s.size(), s) == 0) {
        rq.action = d.action;
        return true;
      }
    switch (s[0]) {
      case 'x':
      case 'e': rq.action = Action::kExtract; break;
      case 't': rq.action = Action::kTest; break;
      case 'p': rq.action = Action::kPrint; break;
      case 'l':
      case 'v': rq.action = Action::kList; break;
      default: error = "unknown command " + word; return false;
    }
    return Modifiers(word.substr(2), rq, error);
  }
  switch (word[0]) {
    case 'x':
    case 'X':
    case 'e':
    case 'E': rq.action = Action::kExtract; break;
    case 'l':
    case 'L':
    case 'v':
    case 'V': rq.action = Action::kList; break;
    default: error = "unknown command " + word; return false;
  }
  return Modifiers(word.substr(1), rq, error);
}

}  // namespace

bool ParseZooLine(const Words& words, Request& rq, std::string& error) {
  if (words.empty()) {
    error = "no command";
    return false;
  }
  if (!Command(words[0], rq, error)) return false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (rq.archive.empty()) rq.archive = words[i];
    else rq.specs.push_back(words[i]);
  }
  return ArchiveNamed(rq, error);
}

}  // namespace unpack
