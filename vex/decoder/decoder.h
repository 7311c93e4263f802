// Decompressor of VEX file data (method 0 stored, method 1 LZ77 with Huffman
// coding) and of the comments in main and file headers.
//
// A Decoder holds everything one file stream needs (bit reader, code
// tables, recent distances, counters); it reads compressed bytes from a
// ByteSource and writes into a Window it is given, so several decoders may
// work side by side. In a solid archive one decoder with one window runs
// from file to file.
#pragma once
#include <cstdint>
#include <memory>

#include "vex/decoder/bit_reader.h"
#include "vex/decoder/window.h"

namespace vex {

constexpr int kChunkReserve = 259;  // longest match beyond Limit + 1
constexpr std::uint8_t kMethodStored = 0;
constexpr std::uint8_t kMethodLz = 1;

// What a file header says about its data.
struct FileParameters {
  std::uint8_t method = kMethodStored;
  std::uint16_t parameter = 0;  // bits 0-3: dictionary of 2^(10 + value) bytes
  std::uint32_t size = 0;       // uncompressed size
};

enum class DecodeError {
  kNone,
  kDictionaryTooLarge,  // the file needs more dictionary than the window has
  kUnknownMethod,
};

// Where decoded bytes go (DecodeAll).
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes cannot be taken; decoding goes on without output.
  virtual bool Put(const std::uint8_t* bytes, std::uint32_t count) = 0;
};

class Decoder {
 public:
  Decoder(Window& window, ByteSource& source);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Prepares the next file. In a solid archive the dictionary runs on from
  // the previous file (not for the first file since ForgetDictionary).
  DecodeError StartFile(const FileParameters& file, bool solid);
  // Delivers the next chunk of the file into buffer (size at least
  // kChunkReserve + 1); 0 when the file is complete or on an error
  // (Error() says which). With a null buffer the chunk is decoded and
  // counted into the CRC only (testing).
  std::uint32_t DecompressChunk(std::uint8_t* buffer, std::uint32_t size);
  // The whole rest of the file, in chunks of kChunkSize, into sink; false
  // when the sink refused bytes (all of them are still decoded).
  bool DecodeAll(ByteSink& sink);
  DecodeError Error() const;
  // CRC register of the bytes delivered so far.
  std::uint32_t Crc() const;
  // Bytes of the file not yet delivered.
  std::int32_t BytesLeft() const;
  // The next file starts a fresh dictionary, solid or not.
  void ForgetDictionary();

  static constexpr std::uint32_t kChunkSize = 32768;
  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Decodes a compressed comment of size bytes at text in place; capacity
// bytes from text on may be written, and the text ends with a zero. With
// inputReadable false the compressed bytes are not taken (the stream reads
// as zeros), as DEVEX does once an error is set.
void DecompressComment(std::uint8_t* text, std::uint32_t size, std::uint32_t capacity, bool inputReadable = true);

}  // namespace vex
