// The file services libmspack reads and writes through: an archive is
// opened by its DOS name through dos/, and what libmspack writes to the one
// output name kSinkName goes to a DataSink, so no host file is ever named.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "unpackers/engine/backend.h"

struct mspack_system;

namespace unpack {

class MspackIo {
 public:
  MspackIo();
  ~MspackIo();
  // The callbacks to hand to libmspack; nullptr when libmspack's own check
  // of them fails (a build where its file offsets differ from ours).
  mspack_system* System();
  static const char kSinkName[];
  // From now on bytes written to kSinkName go to sink (counted from 0).
  void SendTo(DataSink* sink);
  std::uint64_t Written() const;
  bool SinkRefused() const;
  // From now on the archive opened by exactly this name reads bytes at
  // offset as given, not as the file has them.
  void Overlay(const std::string& dosName, std::uint64_t offset, const std::string& bytes);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace unpack
