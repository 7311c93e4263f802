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

bool IsDirectoryWord(const std::string& word) {
  return !word.empty() && (word.back() == '\\' || word.back() == ':');
}

std::string Lower(std::string word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return word;
}

}  // namespace unpack
