#include "tests/qx/identify/test_files.h"
#include "tests/support/temp_tree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <stdlib.h>
#include <sys/stat.h>

#include "dos/names/drive_table.h"

namespace identify_test {

std::string Build(int size, const std::vector<Piece>& pieces) {
  std::string s(size, 'U');
  for (const Piece& p : pieces) {
    int at = p.offset < 0 ? size + p.offset : p.offset;
    s.replace(at, p.bytes.size(), p.bytes);
  }
  s.resize(size, 'U');
  return s;
}

std::string Mz(std::uint16_t lastPage, std::uint16_t pages) {
  std::string s = "MZ";
  s += static_cast<char>(lastPage & 0xFF);
  s += static_cast<char>(lastPage >> 8);
  s += static_cast<char>(pages & 0xFF);
  s += static_cast<char>(pages >> 8);
  return s;
}

FileView WholeView(const std::string& content) {
  FileView v;
  v.size = static_cast<std::int64_t>(content.size());
  v.head = reinterpret_cast<const std::uint8_t*>(content.data());
  v.headLen = v.size;
  return v;
}

DriveD::DriveD() {
  host_ = testsupport::MakeTempDir("qxident");
  if (host_.empty()) throw std::runtime_error("mkdtemp");
  setenv("DOSDRIVES", ("D=" + host_).c_str(), 1);
  dos::ReloadDriveTable();
}

DriveD::~DriveD() { testsupport::RemoveTree(host_); }

void DriveD::Write(const std::string& relative, const std::string& content) const {
  std::ofstream out(host_ + "/" + relative, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void DriveD::Remove(const std::string& relative) const { std::remove((host_ + "/" + relative).c_str()); }

void DriveD::MakeDir(const std::string& relative) const { mkdir((host_ + "/" + relative).c_str(), 0755); }

}  // namespace identify_test
