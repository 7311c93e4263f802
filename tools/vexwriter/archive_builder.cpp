// Archive layout: main headers, file headers, packed data, volumes.
//
// Format notes: every header is CRC (low 16 bits of the register over the
// body), body size, then the body from offset 4: type, flags, ... The main
// header carries "**VEX**" at offset 7; flag 0001h must stay clear there, as
// the reader would take the signature for a data size. A file that does not
// fit the rest of a volume is cut: the part headers carry 2000h (continues)
// and 1000h (continued), each with the packed size of its own part.
//
// Files are streamed: each part header is written with the sizes and CRC
// still open and patched in place when the file is done (the header's size
// does not change). A file whose packed form is not smaller than the file is
// cut back off the volumes and written again stored, when it asks for that.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "tools/vexwriter/lz_encoder.h"
#include "tools/vexwriter/vexwriter.h"
#include "tools/vexwriter/volume_sink.h"
#include "vex/decoder/cipher.h"
#include "vex/decoder/header_format.h"

namespace vexwriter {

namespace {

constexpr std::uint32_t kDirectoryAttribute = 0x10;
constexpr std::size_t kMaxHeaderBody = 0xFFFF;
constexpr std::size_t kPiece = 1 << 20;  // file data is read this much at a time
constexpr int kMostVolumes = 256;        // the volume number is one byte

void Put8(Bytes& b, std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
void Put16(Bytes& b, std::uint32_t v) {
  Put8(b, v);
  Put8(b, v >> 8);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}
void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// CRC and size in front of a body that starts with the type byte.
Bytes Framed(const Bytes& body) {
  Bytes header;
  Put16(header, Crc(body.data(), body.size()) & 0xFFFF);
  Put16(header, static_cast<std::uint32_t>(body.size()));
  header.insert(header.end(), body.begin(), body.end());
  return header;
}

struct MainHeaderFields {
  std::uint16_t flags;
  std::uint8_t volume;
  std::uint32_t created;
  std::string authenticity;
  const Bytes* comment;  // null: none
};

Bytes MainHeaderBody(const MainHeaderFields& f) {
  Bytes body;
  Put8(body, vex::kMainHeader);
  Put16(body, f.flags);
  PutText(body, "**VEX**");
  body.insert(body.end(), 3, 0);
  Put8(body, f.volume);
  Put32(body, f.created);
  body.insert(body.end(), 8, 0);
  Put8(body, static_cast<std::uint32_t>(f.authenticity.size()));
  PutText(body, f.authenticity);
  if (f.comment) {
    Put16(body, static_cast<std::uint32_t>(f.comment->size()));
    body.insert(body.end(), f.comment->begin(), f.comment->end());
  }
  return body;
}

// What the file headers of one file say.
struct FileFields {
  const Entry* entry;
  std::uint32_t attributes;
  std::uint8_t method;
  std::uint32_t size = 0;
  std::uint32_t crc = 0xFFFFFFFFu;  // the register of no bytes until data comes
  Bytes comment;
  bool hasComment;
  bool encrypted;
};

Bytes FileHeaderBody(const FileFields& f, std::uint16_t flags, std::uint32_t partSize, bool withComment) {
  const Entry& e = *f.entry;
  Bytes body;
  Put8(body, vex::kFileHeader);
  Put16(body, flags);
  Put32(body, partSize);
  Put32(body, f.size);
  Put16(body, e.time);
  Put16(body, e.date);
  Put32(body, f.attributes);
  Put32(body, e.crcOverride ? *e.crcOverride : f.crc);
  Put8(body, f.method);
  Put8(body, 0);
  Put16(body, static_cast<std::uint32_t>(e.compress.dictionaryParameter & 0x0F));
  Put16(body, 0);
  Put16(body, static_cast<std::uint32_t>(e.name.size()));
  PutText(body, e.name);
  if (withComment) {
    Put16(body, static_cast<std::uint32_t>(f.comment.size()));
    body.insert(body.end(), f.comment.begin(), f.comment.end());
  }
  return body;
}

bool ValidPassword(const std::string& password) {
  if (password.empty() || password.size() > vex::kMaxPasswordLength) return false;
  return std::all_of(password.begin(), password.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The bytes of an entry, in pieces: from memory or from a host file.
class Source {
 public:
  explicit Source(const Entry& e) : entry_(e) {}
  bool Open() {
    at_ = 0;
    if (entry_.sourcePath.empty()) return true;
    file_ = std::make_unique<std::ifstream>(entry_.sourcePath, std::ios::binary);
    return static_cast<bool>(*file_);
  }
  // Bytes read into buffer (0 at the end); false on a read error.
  bool Read(Bytes& buffer, std::size_t& got) {
    if (entry_.sourcePath.empty()) {
      got = std::min(buffer.size(), entry_.data.size() - at_);
      // An empty entry's data may have no pointer to copy from.
      if (got != 0) std::memcpy(buffer.data(), entry_.data.data() + at_, got);
      at_ += got;
      return true;
    }
    file_->read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    got = static_cast<std::size_t>(file_->gcount());
    return !file_->bad();
  }
  std::uint64_t ExpectedSize() const { return entry_.sourcePath.empty() ? entry_.data.size() : entry_.sourceSize; }

 private:
  const Entry& entry_;
  std::unique_ptr<std::ifstream> file_;
  std::size_t at_ = 0;
};

// True when samples spread over the entry's bytes all look random (close to
// 8 bits of order-0 entropy a byte, as packed or enciphered data is): such a
// file is stored without a trial packing, at the speed of a copy.
bool LooksIncompressible(const Entry& e) {
  constexpr std::uint64_t kSmallest = 256 << 10;
  constexpr std::size_t kSample = 16 << 10;
  constexpr int kSamples = 8;
  constexpr double kRandomBits = 7.95;
  const std::uint64_t size = e.sourcePath.empty() ? e.data.size() : e.sourceSize;
  if (size < kSmallest) return false;
  std::ifstream file;
  if (!e.sourcePath.empty()) {
    file.open(e.sourcePath, std::ios::binary);
    if (!file) return false;
  }
  Bytes sample(kSample);
  for (int i = 0; i < kSamples; ++i) {
    const std::uint64_t at = (size - kSample) / (kSamples - 1) * static_cast<std::uint64_t>(i);
    if (e.sourcePath.empty()) {
      std::memcpy(sample.data(), e.data.data() + at, kSample);
    } else {
      file.seekg(static_cast<std::streamoff>(at));
      file.read(reinterpret_cast<char*>(sample.data()), static_cast<std::streamsize>(kSample));
      if (file.gcount() != static_cast<std::streamsize>(kSample)) return false;
    }
    std::uint32_t counts[256] = {};
    for (std::uint8_t b : sample) ++counts[b];
    double bits = 0;
    for (std::uint32_t c : counts)
      if (c) bits -= static_cast<double>(c) * std::log2(static_cast<double>(c) / kSample);
    if (bits / kSample < kRandomBits) return false;
  }
  return true;
}

// CBC encryption of a stream: whole blocks go out as they are complete; the
// last block is padded with zero bytes.
class StreamCipher {
 public:
  explicit StreamCipher(const std::string& password) { vex::SetKeyFromPassword(key_, password.c_str()); }
  void Encrypt(Bytes& data, bool last) {
    Bytes all = std::move(carry_);
    all.insert(all.end(), data.begin(), data.end());
    std::size_t whole = all.size() / 8 * 8;
    if (last && whole < all.size()) {
      all.resize(whole + 8, 0);
      whole = all.size();
    }
    carry_.assign(all.begin() + static_cast<std::ptrdiff_t>(whole), all.end());
    all.resize(whole);
    vex::EncryptCbc(key_, chain_, all.data(), all.size());
    data = std::move(all);
  }

 private:
  vex::BlowfishKey key_;
  std::uint8_t chain_[8] = {};
  Bytes carry_;
};

bool SameCompression(const CompressOptions& a, const CompressOptions& b) {
  return a.dictionaryParameter == b.dictionaryParameter && a.blockSymbols == b.blockSymbols &&
         a.maxChain == b.maxChain && a.optimal == b.optimal && a.lazy == b.lazy && a.fast == b.fast &&
         a.niceLength == b.niceLength && a.preferReuse == b.preferReuse && a.literalsOnly == b.literalsOnly;
}

class ArchiveWriter {
 public:
  ArchiveWriter(const ArchiveOptions& options, VolumeSink& sink) : options_(options), sink_(sink) {}

  bool Run(std::vector<Entry>& entries, std::string& error) {
    error.clear();
    if (options_.authenticity && options_.authenticity->size() > 255)
      return error = "authenticity text longer than 255 bytes", false;
    authenticity_ = options_.authenticity ? *options_.authenticity : std::string();
    if (options_.comment) mainComment_ = CompressComment(*options_.comment);
    created_ = static_cast<std::uint32_t>(options_.creationDate) << 16 | options_.creationTime;
    baseFlags_ = (options_.solid ? vex::kFlagSolid : 0) | (options_.authenticity ? vex::kFlagAuthenticity : 0);
    if (MainHeaderBody({0, 0, 0, authenticity_, options_.comment ? &mainComment_ : nullptr}).size() > kMaxHeaderBody)
      return error = "main comment does not fit the main header", false;
    if (!StartVolume()) return error = Failure(), false;
    for (Entry& e : entries)
      if (!WriteEntry(e)) return error = Failure(), false;
    // Every volume's main header says whether there are several.
    const bool multi = sink_.Count() > 1;
    for (int v = 0; v < sink_.Count(); ++v)
      if (!sink_.Patch(v, mainHeaderAt_[static_cast<std::size_t>(v)], MainHeader(v, multi)))
        return error = Failure(), false;
    return true;
  }

 private:
  struct Part {
    int volume;
    std::uint64_t offset;
    std::uint16_t flags;
    std::uint32_t size;
    bool withComment;
  };

  std::string Failure() const { return error_.empty() ? sink_.Error() : error_; }
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }

  Bytes MainHeader(int volume, bool multiVolume) const {
    MainHeaderFields f{static_cast<std::uint16_t>(baseFlags_ | (multiVolume ? vex::kFlagMultiVolume : 0)),
                       static_cast<std::uint8_t>(volume), created_, authenticity_, nullptr};
    if (volume == 0 && options_.comment) {
      f.flags |= vex::kFlagComment;
      f.comment = &mainComment_;
    }
    return Framed(MainHeaderBody(f));
  }

  bool StartVolume() {
    if (sink_.Count() >= kMostVolumes) return Fail("more than 256 volumes");
    if (!sink_.StartVolume()) return false;
    if (sink_.Count() == 1 && !options_.prefix.empty() && !sink_.Append(options_.prefix.data(), options_.prefix.size()))
      return false;
    mainHeaderAt_.resize(static_cast<std::size_t>(sink_.Count()) - 1);
    mainHeaderAt_.push_back(sink_.Size());
    const Bytes h = MainHeader(sink_.Count() - 1, sink_.Count() > 1);
    volumeHasFile_ = false;
    return sink_.Append(h.data(), h.size());
  }

  std::uint64_t Room() const {
    return options_.volumeSize == 0             ? ~std::uint64_t{0}
           : sink_.Size() < options_.volumeSize ? options_.volumeSize - sink_.Size()
                                                : 0;
  }

  // Writes a part header (sizes still open) and records it for the patch.
  bool StartPart(bool first) {
    const std::size_t headerSize = 4 + FileHeaderBody(fields_, 0, 0, first && fields_.hasComment).size();
    if (!first) {
      if (!StartVolume()) return false;
    } else if (options_.volumeSize != 0 && volumeHasFile_ && Room() < headerSize + (expectData_ ? 1 : 0)) {
      // Headers are never split, and the reader changes volume only inside a
      // file: the file before goes on into the next volume.
      if (!CarryLastFileOver()) return false;
    }
    if (first) firstPartHadFile_ = volumeHasFile_;
    Part p{sink_.Count() - 1, sink_.Size(), 0, 0, first && fields_.hasComment};
    p.flags = vex::kFlagDataSize | (p.withComment ? vex::kFlagComment : 0) | (first ? 0 : vex::kFlagFromPrevious) |
              (fields_.encrypted ? vex::kFlagEncrypted : 0);
    parts_.push_back(p);
    const Bytes h = Framed(FileHeaderBody(fields_, p.flags, 0, p.withComment));
    volumeHasFile_ = true;
    return sink_.Append(h.data(), h.size());
  }

  // Moves the last byte of the file written last, when nothing follows it in
  // this volume, into a continuation part that opens the next volume. With no
  // such file (a directory or an empty file before) the next header stays in
  // this volume beyond its size: a volume begun between two files would never
  // be reached.
  bool CarryLastFileOver() {
    if (!last_ || last_->volume != sink_.Count() - 1 || last_->end != sink_.Size()) return true;
    LastFile& f = *last_;
    Part& tail = f.parts.back();
    tail.size -= 1;
    tail.flags |= vex::kFlagToNext;
    if (!sink_.CutBack(f.volume, f.end - 1) ||
        !sink_.Patch(tail.volume, tail.offset,
                     Framed(FileHeaderBody(f.fields, tail.flags, tail.size, tail.withComment))))
      return false;
    if (!StartVolume()) return false;
    const auto flags = static_cast<std::uint16_t>(vex::kFlagDataSize | vex::kFlagFromPrevious |
                                                  (f.fields.encrypted ? vex::kFlagEncrypted : 0));
    const Bytes h = Framed(FileHeaderBody(f.fields, flags, 1, false));
    if (!sink_.Append(h.data(), h.size()) || !sink_.Append(&f.lastByte, 1)) return false;
    volumeHasFile_ = true;
    last_.reset();
    return true;
  }

  // Packed bytes of the current file, cut into parts at volume ends. Every
  // part takes at least one byte, however small the volumes are.
  bool EmitData(const Bytes& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      std::uint64_t room = Room();
      if (room == 0 && parts_.back().size > 0) {
        parts_.back().flags |= vex::kFlagToNext;
        if (!StartPart(false)) return false;
        continue;
      }
      std::size_t take =
          static_cast<std::size_t>(std::min<std::uint64_t>(data.size() - done, std::max<std::uint64_t>(room, 1)));
      if (packed_ + take > 0xFFFFFFFFu) return Fail(fields_.entry->name + ": packed data too large");
      if (!sink_.Append(data.data() + done, take)) return false;
      lastByte_ = data[done + take - 1];
      parts_.back().size += static_cast<std::uint32_t>(take);
      packed_ += take;
      done += take;
    }
    return true;
  }

  // The compressor for this entry: a solid archive keeps one for all its
  // files (a new one with other settings takes over the dictionary).
  Compressor& CompressorFor(const Entry& e, std::uint64_t size) {
    if (!options_.solid) {
      compressor_ = std::make_unique<Compressor>(e.compress, size);
      return *compressor_;
    }
    if (!compressor_ || !SameCompression(compressor_->Options(), e.compress)) {
      auto next = std::make_unique<Compressor>(e.compress);
      if (compressor_) {
        const Bytes tail = compressor_->RecentBytes(std::size_t{1} << (10 + next->Options().dictionaryParameter));
        compressor_.reset();
        next->AddHistory(tail.data(), tail.size());
      }
      compressor_ = std::move(next);
    }
    return *compressor_;
  }

  // One pass over the file's data with the given method; false on failure.
  bool WriteData(Entry& e, bool compress, bool addToDictionary) {
    Source source(e);
    if (!source.Open()) return Fail("cannot read " + e.sourcePath);
    Compressor* compressor = nullptr;
    if (compress || (addToDictionary && options_.solid)) compressor = &CompressorFor(e, source.ExpectedSize());
    if (compress) compressor->BeginFile(&e.stats);
    std::unique_ptr<StreamCipher> cipher;
    if (fields_.encrypted) cipher = std::make_unique<StreamCipher>(*e.password);
    std::uint32_t crc = 0xFFFFFFFFu;
    std::uint64_t size = 0;
    Bytes piece(kPiece), out;
    for (;;) {
      std::size_t got = 0;
      if (!source.Read(piece, got)) return Fail("cannot read " + e.sourcePath);
      if (got == 0) break;
      size += got;
      if (size > 0xFFFFFFFFu) return Fail(e.name + ": file too large");
      crc = CrcUpdate(crc, piece.data(), got);
      out.clear();
      if (compress) compressor->Feed(piece.data(), got, out);
      else {
        out.assign(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
        if (compressor && addToDictionary) compressor->AddHistory(piece.data(), got);
      }
      rawPacked_ += out.size();
      if (cipher) cipher->Encrypt(out, false);
      if (!EmitData(out)) return false;
    }
    out.clear();
    if (compress) compressor->EndFile(out);
    rawPacked_ += out.size();
    if (cipher) cipher->Encrypt(out, true);
    if (!EmitData(out)) return false;
    fields_.size = static_cast<std::uint32_t>(size);
    fields_.crc = crc;
    return true;
  }

  bool WriteEntry(Entry& e) {
    if (e.name.empty()) return Fail("an entry has no name");
    if (e.compress.dictionaryParameter < 0 || e.compress.dictionaryParameter > 12)
      return Fail(e.name + ": dictionary parameter must be 0 to 12");
    if (e.method < 0 || e.method > 255) return Fail(e.name + ": method must be 0 to 255");
    if (e.data.size() > 0xFFFFFFFFu) return Fail(e.name + ": file too large");
    if (e.password && !ValidPassword(*e.password))
      return Fail(e.name + ": password must be 1 to 56 printable characters");
    if (e.directory && (!e.data.empty() || !e.sourcePath.empty()))
      return Fail(e.name + ": a directory entry has no data");

    fields_ = FileFields{};
    fields_.entry = &e;
    fields_.attributes = e.attributes | (e.directory ? kDirectoryAttribute : 0);
    fields_.method = static_cast<std::uint8_t>(e.directory ? 0 : e.method);
    // A directory entry has no data to hide; marking it would only make the
    // reader ask for a password.
    fields_.encrypted = e.password.has_value() && !e.directory;
    fields_.hasComment = e.comment.has_value();
    if (fields_.hasComment) fields_.comment = CompressComment(*e.comment);
    if (FileHeaderBody(fields_, 0, 0, fields_.hasComment).size() > kMaxHeaderBody)
      return Fail(e.name + ": name and comment do not fit one header");
    e.stats = CompressStats{};
    expectData_ = !e.directory && (!e.data.empty() || e.sourceSize > 0);

    parts_.clear();
    packed_ = rawPacked_ = 0;
    if (!StartPart(true)) return false;
    const int startVolume = parts_.front().volume;
    const std::uint64_t startOffset = parts_.front().offset;
    const bool startHadFile = firstPartHadFile_;
    if (!e.directory) {
      if (fields_.method == 1 && e.storeWhenSmaller && LooksIncompressible(e)) fields_.method = 0;
      const bool compress = fields_.method == 1;
      // Stored files enter the dictionary of a solid archive too.
      if (!WriteData(e, compress, true)) return false;
      if (compress && e.storeWhenSmaller && rawPacked_ >= fields_.size && fields_.size > 0) {
        // Packing does not pay: the file is written again, stored. Its
        // bytes are in the dictionary already.
        if (!sink_.CutBack(startVolume, startOffset)) return false;
        volumeHasFile_ = startHadFile;
        fields_.method = 0;
        e.stats = CompressStats{};
        parts_.clear();
        packed_ = rawPacked_ = 0;
        if (!StartPart(true) || !WriteData(e, false, false)) return false;
      }
    }
    for (const Part& p : parts_)
      if (!sink_.Patch(p.volume, p.offset, Framed(FileHeaderBody(fields_, p.flags, p.size, p.withComment))))
        return false;
    if (packed_ > 0 && parts_.back().size > 0)
      last_ = LastFile{fields_, parts_, sink_.Count() - 1, sink_.Size(), lastByte_};
    else last_.reset();
    e.crc = fields_.crc;
    e.size = fields_.size;
    e.methodUsed = fields_.method;
    e.packedSize = static_cast<std::uint32_t>(packed_);
    return true;
  }

  const ArchiveOptions& options_;
  VolumeSink& sink_;
  std::string error_;
  std::string authenticity_;
  Bytes mainComment_;
  std::uint32_t created_ = 0;
  std::uint16_t baseFlags_ = 0;
  std::vector<std::uint64_t> mainHeaderAt_;  // offset of each volume's main header
  bool volumeHasFile_ = false;
  bool expectData_ = false;
  FileFields fields_;
  std::vector<Part> parts_;
  bool firstPartHadFile_ = false;  // the volume held a file before this file's header
  std::uint8_t lastByte_ = 0;      // the last packed byte written
  // The file written last, as long as a volume change may still carry its
  // last byte over.
  struct LastFile {
    FileFields fields;
    std::vector<Part> parts;
    int volume;
    std::uint64_t end;
    std::uint8_t lastByte;
  };
  std::optional<LastFile> last_;
  std::uint64_t packed_ = 0;     // packed bytes written for the file
  std::uint64_t rawPacked_ = 0;  // the same before encryption's padding
  std::unique_ptr<Compressor> compressor_;
};

}  // namespace

bool BuildArchive(const ArchiveOptions& options, std::vector<Entry>& entries, std::vector<Bytes>& volumes,
                  std::string& error) {
  volumes.clear();
  MemoryVolumes sink(volumes);
  ArchiveWriter writer(options, sink);
  if (writer.Run(entries, error)) return true;
  volumes.clear();
  return false;
}

std::string NextVolumeName(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of("/\\");
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  int number = -1;
  if (hasExtension && dot + 1 < name.size()) {
    auto digit = [&](std::size_t i) { return i < name.size() ? name[i] - '0' : -1000; };
    number = 10 * digit(dot + 2) + digit(dot + 3);
    if (number < 0 || number > 99) number = -1;
    if (digit(dot + 1) >= 0 && digit(dot + 1) <= 9) number += 100 * digit(dot + 1);
  }
  ++number;
  std::string extension;
  if (number <= -1) {
    extension = "VEX";
  } else {
    extension += number < 100 ? 'V' : static_cast<char>('0' + number / 100 % 10);
    extension += static_cast<char>('0' + number / 10 % 10);
    extension += static_cast<char>('0' + number % 10);
  }
  return (hasExtension ? name.substr(0, dot) : name) + "." + extension;
}

std::string VolumeName(const std::string& firstName, int index) {
  std::string name = firstName;
  for (int i = 0; i < index; ++i) name = NextVolumeName(name);
  return name;
}

bool WriteArchive(const std::string& firstName, const ArchiveOptions& options, std::vector<Entry>& entries,
                  std::string& error) {
  FileVolumes sink(firstName);
  ArchiveWriter writer(options, sink);
  if (writer.Run(entries, error) && sink.Close()) return true;
  if (error.empty()) error = sink.Error();
  sink.Discard();
  return false;
}

}  // namespace vexwriter
