// EXPAND's line (the MS Compress program of MS-DOS):
//   EXPAND [-R] source [destination]
// The destination is a directory (a name ending in "\" or ":", or one that
// exists) or the name of the file to write; none: the current directory.
// Into a directory the file keeps the source's name, or with -R the name
// the header restores (SETUP.EX_ -> SETUP.EXE). -D lists. An existing file
// is kept (EXPAND has no replace switch).
#include "dos/files/files.h"
#include "unpackers/lines/lines.h"

namespace unpack {

namespace {

bool NamesDirectory(const std::string& word) {
  if (IsDirectoryWord(word) || word == "." || word == "..") return true;
  std::uint8_t attr = 0;
  return dos::GetAttributes(word.c_str(), attr) == 0 && (attr & dos::kAttrDirectory);
}

std::string NamePart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool ParseExpandLine(const Words& words, Request& rq, std::string& error) {
  rq.withPaths = false;
  bool rename = false;
  std::string destination;
  int names = 0;
  for (const std::string& w : words) {
    const std::string s = Lower(w);
    if (s == "-r" || s == "/r") rename = true;
    else if (s == "-d" || s == "/d") rq.action = Action::kList;
    else if (w.size() >= 2 && (w[0] == '-' || w[0] == '/')) {
      error = "unknown switch " + w;
      return false;
    } else if (++names == 1) {
      rq.archive = w;
    } else if (names == 2) {
      destination = w;
    } else {
      error = "one source at a time";
      return false;
    }
  }
  if (!ArchiveNamed(rq, error)) return false;
  if (destination.empty() || NamesDirectory(destination)) {
    if (destination == ".") destination.clear();
    rq.target = destination;
    if (!rename) rq.outputName = NamePart(rq.archive);
  } else {
    const std::string name = NamePart(destination);
    rq.target = destination.substr(0, destination.size() - name.size());
    rq.outputName = name;
  }
  return true;
}

}  // namespace unpack
