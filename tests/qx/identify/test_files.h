// Helpers for identification tests: byte fixtures, a temporary directory
// mapped as drive D:, and in-memory file views.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "qx/identify/view.h"

namespace identify_test {

// Bytes placed at an offset; a negative offset counts from the end.
struct Piece {
  int offset;
  std::string_view bytes;
};

// size bytes of filler 'U' with the pieces written over it.
std::string Build(int size, const std::vector<Piece>& pieces);

// An MZ header with the given last-page bytes and page count.
std::string Mz(std::uint16_t lastPage, std::uint16_t pages);

// A view that holds the whole content in memory.
FileView WholeView(const std::string& content);

// A fresh host directory mapped as DOS drive D: for the lifetime of the
// object; removed with everything in it afterwards.
class DriveD {
 public:
  DriveD();
  ~DriveD();
  const std::string& Host() const { return host_; }
  // Writes a host file below the directory (relative host name).
  void Write(const std::string& relative, const std::string& content) const;
  void MakeDir(const std::string& relative) const;
  void Remove(const std::string& relative) const;

 private:
  std::string host_;
};

}  // namespace identify_test
