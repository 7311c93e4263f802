#include "e2e_support.h"

#include <sys/stat.h>

namespace vextest {

void DevexTree::Build(const std::string& name, std::vector<vexwriter::Entry> entries,
                      const vexwriter::ArchiveOptions& options) {
  std::string error;
  ASSERT_TRUE(vexwriter::WriteArchive(Path(name), options, entries, error)) << error;
}

bool DevexTree::Exists(const std::string& name) const {
  struct stat st;
  return stat(Path(name).c_str(), &st) == 0;
}

std::string DevexTree::Read(const std::string& name) const {
  Bytes b = ReadHostFile(Path(name));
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

std::string SampleText(std::size_t size, unsigned seed) {
  static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta\n", "the ", "quick ",
                                      "brown ", "fox ", "jumps ", "over ", "lazy ", "dog. "};
  std::string s;
  unsigned x = seed;
  while (s.size() < size) {
    x = x * 1103515245u + 12345u;
    s += words[(x >> 16) % 12];
  }
  s.resize(size);
  return s;
}

}  // namespace vextest
