#include "vex/file_decoder.h"

#include "vex/console.h"
#include "vex/decrypt.h"
#include "vex/dictionary.h"
#include "vex/messages.h"
#include "vex/reader.h"
#include "vex/state.h"

namespace vex {

namespace {

class CurrentFileData : public ByteSource {
 public:
  std::uint32_t Read(void* buffer, std::uint32_t count) override { return ReadData(buffer, count); }
};

Decoder& RunDecoder() {
  static CurrentFileData data;
  static Decoder decoder(DictionaryWindow(), data);
  return decoder;
}

}  // namespace

void ResetFirstFile() { RunDecoder().ForgetDictionary(); }

std::uint32_t FileCrc() { return RunDecoder().Crc(); }

void StartFile() {
  StartDecryption();
  FileParameters file;
  file.method = HeaderBuffer[kOffMethod];
  file.parameter = HeaderWord(kOffParameter);
  file.size = HeaderLong(kOffSize);
  if (RunDecoder().StartFile(file, Archive.Solid) == DecodeError::kDictionaryTooLarge) {
    Write(kMsgDictionaryTooLarge);
    ErrorCode = kExitNoMemory;
  }
}

std::uint32_t DecompressChunk(std::uint8_t* buffer, std::uint32_t size) {
  Decoder& decoder = RunDecoder();
  std::uint32_t n = decoder.DecompressChunk(buffer, size);
  if (decoder.Error() == DecodeError::kUnknownMethod) {
    Write(kMsgUnknownMethod);
    ErrorCode = kExitFatal;
  }
  return n;
}

}  // namespace vex
