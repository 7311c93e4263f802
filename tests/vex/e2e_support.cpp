#include "e2e_support.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace vextest {

namespace {

// The host path of a relative name, each component matched without regard
// to case (DOS names are case-insensitive; the layer may create either case).
std::string ResolveIgnoringCase(const std::string& root, const std::string& name) {
  std::string path = root;
  std::string::size_type start = 0;
  while (start <= name.size()) {
    std::string::size_type end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    std::string found = part;
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, part.c_str()) == 0) {
          found = e->d_name;
          if (found == part) break;
        }
      }
      closedir(d);
    }
    path += "/" + found;
    start = end + 1;
  }
  return path;
}

}  // namespace

void DevexTree::Build(const std::string& name, std::vector<vexwriter::Entry> entries,
                      const vexwriter::ArchiveOptions& options) {
  std::string error;
  ASSERT_TRUE(vexwriter::WriteArchive(Path(name), options, entries, error)) << error;
}

bool DevexTree::Exists(const std::string& name) const {
  struct stat st;
  return stat(ResolveIgnoringCase(tree_, name).c_str(), &st) == 0;
}

std::string DevexTree::Read(const std::string& name) const {
  Bytes b = ReadHostFile(ResolveIgnoringCase(tree_, name));
  return std::string(b.begin(), b.end());
}

void DevexTree::Put(const std::string& name, const std::string& content) const {
  WriteHostFile(Path(name), Bytes(content.begin(), content.end()));
}

vexwriter::Entry FileEntry(const std::string& name, const std::string& content, int method) {
  vexwriter::Entry e;
  e.name = name;
  e.data.assign(content.begin(), content.end());
  e.method = method;
  return e;
}

vexwriter::Entry Secret(const std::string& name, const std::string& content, const std::string& password, int method) {
  auto e = FileEntry(name, content, method);
  e.password = password;
  return e;
}

std::string DevexTree::HostPath(const std::string& name) const { return ResolveIgnoringCase(tree_, name); }

std::string SampleText(std::size_t size, unsigned seed) {
  static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta\n", "the ",  "quick ",
                                      "brown ", "fox ",  "jumps ", "over ",   "lazy ", "dog. "};
  std::string s;
  unsigned x = seed;
  while (s.size() < size) {
    x = x * 1103515245u + 12345u;
    s += words[(x >> 16) % 12];
  }
  s.resize(size);
  return s;
}

namespace {

// The same generator as SampleText, one value per character.
template <typename Character>
std::string Generated(std::size_t size, unsigned seed, Character character) {
  std::string s;
  unsigned x = seed;
  while (s.size() < size) {
    x = x * 1103515245u + 12345u;
    s += character(x >> 16);
  }
  return s;
}

}  // namespace

std::string RandomLetters(std::size_t size, unsigned seed) {
  return Generated(size, seed, [](unsigned v) { return static_cast<char>('a' + v % 26); });
}

std::string RandomBytes(std::size_t size, unsigned seed) {
  return Generated(size, seed, [](unsigned v) { return static_cast<char>(v); });
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace vextest
