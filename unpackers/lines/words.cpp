#include "unpackers/lines/lines.h"

namespace unpack {

Words SplitTail(const std::string& tail) {
  Words words;
  std::string word;
  for (char c : tail) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool IsDirectoryWord(const std::string& word) { return !word.empty() && (word.back() == '\\' || word.back() == ':'); }

std::string Lower(std::string word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return word;
}

namespace {

struct Command {
  const char* word;
  Action action;
  bool withPaths;
};

const Command kCommands[] = {
    {"x", Action::kExtract, true}, {"e", Action::kExtract, false}, {"l", Action::kList, true},
    {"v", Action::kList, true},    {"t", Action::kTest, true},     {"p", Action::kPrint, true},
};

}  // namespace

bool CommandLetter(const std::string& word, Request& rq) {
  const std::string c = Lower(word);
  for (const Command& k : kCommands)
    if (c == k.word) {
      rq.action = k.action;
      if (!k.withPaths) rq.withPaths = false;
      return true;
    }
  return false;
}

bool LeadingCommand(const Words& words, Request& rq, std::string& error) {
  if (words.empty()) {
    error = "no command";
    return false;
  }
  if (CommandLetter(words[0], rq)) return true;
  error = "unknown command " + words[0];
  return false;
}

void PlaceWord(const std::string& w, Request& rq) {
  if (rq.archive.empty()) rq.archive = w;
  else if (IsDirectoryWord(w) && rq.target.empty() && rq.specs.empty()) rq.target = w;
  else rq.specs.push_back(w);
}

bool ArchiveNamed(const Request& rq, std::string& error) {
  if (rq.archive.empty()) error = "no archive named";
  return !rq.archive.empty();
}

}  // namespace unpack
