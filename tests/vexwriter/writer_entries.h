// Entries and archives made with the writer, for its tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_data.h"
#include "tools/vexwriter/vexwriter.h"

namespace testdata {

inline vexwriter::Entry FileEntry(const std::string& name, Bytes data, int method = 1) {
  vexwriter::Entry e;
  e.name = name;
  e.data = std::move(data);
  e.method = method;
  return e;
}

// BuildArchive, which must succeed; returns the volumes.
inline std::vector<Bytes> Build(std::vector<vexwriter::Entry>& entries, const vexwriter::ArchiveOptions& options = {}) {
  std::vector<Bytes> volumes;
  std::string error;
  EXPECT_TRUE(vexwriter::BuildArchive(options, entries, volumes, error)) << error;
  return volumes;
}

}  // namespace testdata
