// Archive layout: main headers, file headers, packed data, volumes.
//
// Format notes: every header is CRC (low 16 bits of the register over the
// body), body size, then the body from offset 4: type, flags, ... The main
// header carries "**VEX**" at offset 7; flag 0001h must stay clear there, as
// the reader would take the signature for a data size. A file that does not
// fit the rest of a volume is cut: the part headers carry 2000h (continues)
// and 1000h (continued), each with the packed size of its own part.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "tools/vexwriter/lz_encoder.h"
#include "tools/vexwriter/vexwriter.h"
#include "vex/cipher.h"
#include "vex/header_format.h"

namespace vexwriter {

namespace {

constexpr std::uint32_t kDirectoryAttribute = 0x10;
constexpr std::size_t kMaxHeaderBody = 0xFFFF;
// Earlier data a solid archive keeps for its matches (the largest dictionary).
constexpr std::size_t kSolidHistory = std::size_t{1} << 22;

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

struct PreparedFile {
  const Entry* entry;
  std::uint32_t attributes;
  std::uint8_t method;
  Bytes packed;
  Bytes comment;
  bool hasComment;
  bool encrypted;
};

Bytes FileHeaderBody(const PreparedFile& f, std::uint16_t flags, std::uint32_t partSize, bool withComment) {
  const Entry& e = *f.entry;
  Bytes body;
  Put8(body, vex::kFileHeader);
  Put16(body, flags);
  Put32(body, partSize);
  Put32(body, static_cast<std::uint32_t>(e.data.size()));
  Put16(body, e.time);
  Put16(body, e.date);
  Put32(body, f.attributes);
  Put32(body, e.crcOverride ? *e.crcOverride : e.crc);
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

void Encrypt(Bytes& data, const std::string& password) {
  data.resize((data.size() + 7) / 8 * 8, 0);
  static vex::BlowfishKey key;
  vex::SetKeyFromPassword(key, password.c_str());
  std::uint8_t chain[8] = {};
  vex::EncryptCbc(key, chain, data.data(), data.size());
}

bool Prepare(const ArchiveOptions& options, Entry& e, Bytes& solidWindow, PreparedFile& f, std::string& error) {
  f.entry = &e;
  if (e.name.empty()) return error = "an entry has no name", false;
  if (e.compress.dictionaryParameter < 0 || e.compress.dictionaryParameter > 12)
    return error = e.name + ": dictionary parameter must be 0 to 12", false;
  if (e.method < 0 || e.method > 255) return error = e.name + ": method must be 0 to 255", false;
  if (e.data.size() > 0xFFFFFFFFu) return error = e.name + ": file too large", false;
  if (e.password && !ValidPassword(*e.password))
    return error = e.name + ": password must be 1 to 56 printable characters", false;
  if (e.directory && !e.data.empty()) return error = e.name + ": a directory entry has no data", false;

  f.attributes = e.attributes | (e.directory ? kDirectoryAttribute : 0);
  f.method = static_cast<std::uint8_t>(e.directory ? 0 : e.method);
  e.crc = Crc(e.data.data(), e.data.size());
  e.stats = CompressStats{};
  if (f.method == 1 && !e.data.empty()) {
    if (options.solid) {
      const std::size_t start = solidWindow.size();
      solidWindow.insert(solidWindow.end(), e.data.begin(), e.data.end());
      f.packed = Compress(solidWindow, start, e.compress, &e.stats);
    } else {
      f.packed = Compress(e.data, 0, e.compress, &e.stats);
    }
  } else {
    f.packed = e.data;
    // Stored files enter the dictionary of a solid archive too.
    if (options.solid && f.method == 0) solidWindow.insert(solidWindow.end(), e.data.begin(), e.data.end());
  }
  if (solidWindow.size() > 2 * kSolidHistory)
    solidWindow.erase(solidWindow.begin(), solidWindow.end() - kSolidHistory);
  // A directory entry has no data to hide; marking it would only make the
  // reader ask for a password.
  f.encrypted = e.password.has_value() && !e.directory;
  if (f.encrypted) Encrypt(f.packed, *e.password);
  f.hasComment = e.comment.has_value();
  if (f.hasComment) f.comment = CompressComment(*e.comment);
  if (f.packed.size() > 0xFFFFFFFFu) return error = e.name + ": packed data too large", false;
  if (FileHeaderBody(f, 0, 0, f.hasComment).size() > kMaxHeaderBody)
    return error = e.name + ": name and comment do not fit one header", false;
  return true;
}

}  // namespace

bool BuildArchive(const ArchiveOptions& options, std::vector<Entry>& entries, std::vector<Bytes>& volumes,
                  std::string& error) {
  volumes.clear();
  error.clear();
  if (options.authenticity && options.authenticity->size() > 255)
    return error = "authenticity text longer than 255 bytes", false;

  const std::string authenticity = options.authenticity ? *options.authenticity : std::string();
  Bytes mainComment;
  if (options.comment) mainComment = CompressComment(*options.comment);
  const std::uint32_t created = static_cast<std::uint32_t>(options.creationDate) << 16 | options.creationTime;
  std::uint16_t baseFlags =
      (options.solid ? vex::kFlagSolid : 0) | (options.authenticity ? vex::kFlagAuthenticity : 0);

  auto mainHeader = [&](int volume, bool multiVolume) {
    MainHeaderFields f{static_cast<std::uint16_t>(baseFlags | (multiVolume ? vex::kFlagMultiVolume : 0)),
                       static_cast<std::uint8_t>(volume), created, authenticity, nullptr};
    if (volume == 0 && options.comment) {
      f.flags |= vex::kFlagComment;
      f.comment = &mainComment;
    }
    return Framed(MainHeaderBody(f));
  };
  if (MainHeaderBody({0, 0, 0, authenticity, options.comment ? &mainComment : nullptr}).size() > kMaxHeaderBody)
    return error = "main comment does not fit the main header", false;

  std::vector<std::size_t> mainHeaderAt;  // offset of each volume's main header
  auto startVolume = [&]() {
    Bytes v;
    if (volumes.empty()) v = options.prefix;
    mainHeaderAt.push_back(v.size());
    Bytes h = mainHeader(static_cast<int>(volumes.size()), false);
    v.insert(v.end(), h.begin(), h.end());
    volumes.push_back(std::move(v));
  };
  startVolume();
  bool volumeHasFile = false;

  Bytes solidWindow;
  for (Entry& e : entries) {
    PreparedFile f;
    if (!Prepare(options, e, solidWindow, f, error)) {
      volumes.clear();
      return false;
    }
    std::size_t done = 0;
    bool firstPart = true;
    for (;;) {
      const std::size_t remaining = f.packed.size() - done;
      const std::size_t headerSize = 4 + FileHeaderBody(f, 0, 0, firstPart && f.hasComment).size();
      std::size_t take = remaining;
      if (options.volumeSize != 0) {
        const std::size_t used = volumes.back().size();
        const std::size_t room = used < options.volumeSize ? options.volumeSize - used : 0;
        const std::size_t wanted = headerSize + std::min<std::size_t>(remaining, 1);
        if (room < wanted && volumeHasFile) {
          startVolume();
          volumeHasFile = false;
          continue;
        }
        // A volume takes at least one data byte, however small it is.
        take = room > headerSize ? std::min(remaining, room - headerSize) : std::min<std::size_t>(remaining, 1);
      }
      std::uint16_t flags = vex::kFlagDataSize;
      if (firstPart && f.hasComment) flags |= vex::kFlagComment;
      if (!firstPart) flags |= vex::kFlagFromPrevious;
      if (take < remaining) flags |= vex::kFlagToNext;
      if (f.encrypted) flags |= vex::kFlagEncrypted;
      Bytes header = Framed(FileHeaderBody(f, flags, static_cast<std::uint32_t>(take), firstPart && f.hasComment));
      Bytes& v = volumes.back();
      v.insert(v.end(), header.begin(), header.end());
      v.insert(v.end(), f.packed.begin() + done, f.packed.begin() + done + take);
      volumeHasFile = true;
      done += take;
      firstPart = false;
      if (done == f.packed.size()) break;
      startVolume();
      volumeHasFile = false;
    }
  }

  if (volumes.size() > 256) {
    volumes.clear();
    return error = "more than 256 volumes", false;
  }
  if (volumes.size() > 1) {
    for (std::size_t i = 0; i < volumes.size(); ++i) {
      Bytes h = mainHeader(static_cast<int>(i), true);
      std::copy(h.begin(), h.end(), volumes[i].begin() + mainHeaderAt[i]);
    }
  }
  return true;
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
  std::vector<Bytes> volumes;
  if (!BuildArchive(options, entries, volumes, error)) return false;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const std::string name = VolumeName(firstName, static_cast<int>(i));
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(volumes[i].data()), static_cast<std::streamsize>(volumes[i].size()));
    out.close();
    if (!out) return error = "cannot write " + name, false;
  }
  return true;
}

}  // namespace vexwriter
