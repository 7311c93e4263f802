#include "shell/startup_switches.h"

#include "shell/commands.h"

ShellSwitches ParseShellTail(const std::string& tail) {
  ShellSwitches sw;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    if (i >= tail.size() || tail[i] != '/' || i + 1 >= tail.size()) break;
    char letter = static_cast<char>(UpperCase(std::string(1, tail[i + 1]))[0]);
    if (letter == 'C') {
      sw.haveCommand = true;
      std::size_t start = i + 2;
      while (start < tail.size() && (tail[start] == ' ' || tail[start] == '\t')) ++start;
      sw.command = tail.substr(start);
      // The tail ends at its CR.
      std::size_t cr = sw.command.find('\r');
      if (cr != std::string::npos) sw.command.resize(cr);
      return sw;
    }
    std::size_t end = i + 1;
    while (end < tail.size() && tail[end] != ' ' && tail[end] != '\t' && tail[end] != '/') ++end;
    std::string word = UpperCase(tail.substr(i, end - i));
    if (word.size() > 3 && word.compare(0, 3, "/E:") == 0) {
      std::size_t n = 0;
      for (std::size_t k = 3; k < word.size() && word[k] >= '0' && word[k] <= '9'; ++k)
        n = n * 10 + static_cast<std::size_t>(word[k] - '0');
      if (n > 32768) n = 32768;
      if (n < 160) n = 160;
      sw.envSize = n;
    }
    // Other switches (/P and the like) are accepted and have no effect here.
    i = end;
  }
  return sw;
}
