// Password hash and Blowfish CBC of encrypted VEX files.
#include "vex/decoder/cipher.h"

#include <cstring>
#include <utility>

#include "vex/decoder/cipher_tables.h"

namespace vex {

namespace {

std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

std::uint32_t LoadLittle(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreLittle(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t Feistel(const BlowfishKey& key, std::uint32_t x) {
  return ((key.S[0][x >> 24] + key.S[1][(x >> 16) & 0xFF]) ^ key.S[2][(x >> 8) & 0xFF]) + key.S[3][x & 0xFF];
}

// The sixteen rounds with the subkeys P[first], P[first + step], ... and
// then the two words after them: encryption takes the P-array forwards,
// decryption backwards.
inline void Rounds(const BlowfishKey& key, std::uint32_t& left, std::uint32_t& right, int first, int step) {
  std::uint32_t l = left, r = right;
  for (int round = 0, i = first; round < 16; ++round, i += step) {
    l ^= key.P[i];
    r ^= Feistel(key, l);
    std::swap(l, r);
  }
  std::swap(l, r);  // undo the last exchange
  right = r ^ key.P[first + 16 * step];
  left = l ^ key.P[first + 17 * step];
}

void CopyInitialTables(BlowfishKey& key) {
  std::memcpy(key.P, kBlowfishInitP, sizeof key.P);
  std::memcpy(key.S, kBlowfishInitS, sizeof key.S);
}

// The second half of the key schedule: P-array and S-boxes replaced by the
// successive encryptions of a block starting at (0, 0).
void FillSubkeys(BlowfishKey& key) {
  std::uint32_t left = 0, right = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptBlock(key, left, right);
    key.P[i] = left;
    key.P[i + 1] = right;
  }
  for (auto& box : key.S) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(key, left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

}  // namespace

void HashBlock(const std::uint8_t block[64], std::uint32_t digest[5]) {
  std::uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadLittle(block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];

  const std::uint32_t initial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::uint32_t a = initial[0], b = initial[1], c = initial[2], d = initial[3], e = initial[4];
  for (int t = 0; t < 80; ++t) {
    std::uint32_t f, k;
    if (t < 20) {
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (t < 60) {
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    std::uint32_t temp = RotateLeft(a, 5) + f + e + w[t] + k;
    e = d;
    d = c;
    c = RotateLeft(b, 30);
    b = a;
    a = temp;
  }
  digest[0] = initial[0] + a;
  digest[1] = initial[1] + b;
  digest[2] = initial[2] + c;
  digest[3] = initial[3] + d;
  digest[4] = initial[4] + e;
}

void HashPassword(const std::uint8_t* text, std::size_t length, std::uint32_t digest[5]) {
  if (length > kMaxPasswordLength) length = kMaxPasswordLength;
  std::uint8_t block[64] = {};
  if (length > 0) std::memcpy(block, text, length);
  block[length] = 0x80;
  StoreLittle(block + 60, static_cast<std::uint32_t>(length * 8));
  HashBlock(block, digest);
}

void HashPassword(const char* password, std::uint32_t digest[5]) {
  std::size_t length = 0;
  while (length < kMaxPasswordLength && password[length] != 0) ++length;
  HashPassword(reinterpret_cast<const std::uint8_t*>(password), length, digest);
}

void SetKeyBytes(BlowfishKey& key, const std::uint8_t* bytes, std::size_t length) {
  CopyInitialTables(key);
  if (length == 0) return;
  std::size_t at = 0;
  for (auto& p : key.P) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = (word << 8) | bytes[at];
      at = (at + 1) % length;
    }
    p ^= word;
  }
  FillSubkeys(key);
}

void SetKeyFromDigest(BlowfishKey& key, const std::uint32_t digest[5]) {
  CopyInitialTables(key);
  for (int i = 0; i < 18; ++i) key.P[i] ^= digest[i % 5];
  FillSubkeys(key);
}

void SetKeyFromPassword(BlowfishKey& key, const char* password) {
  std::uint32_t digest[5];
  HashPassword(password, digest);
  SetKeyFromDigest(key, digest);
}

void EncryptBlock(const BlowfishKey& key, std::uint32_t& left, std::uint32_t& right) { Rounds(key, left, right, 0, 1); }

void DecryptBlock(const BlowfishKey& key, std::uint32_t& left, std::uint32_t& right) {
  Rounds(key, left, right, 17, -1);
}

void EncryptCbc(const BlowfishKey& key, std::uint8_t chain[8], std::uint8_t* data, std::size_t count) {
  for (std::size_t at = 0; at + 8 <= count; at += 8) {
    std::uint8_t* block = data + at;
    std::uint32_t left = LoadLittle(block) ^ LoadLittle(chain);
    std::uint32_t right = LoadLittle(block + 4) ^ LoadLittle(chain + 4);
    EncryptBlock(key, left, right);
    StoreLittle(block, left);
    StoreLittle(block + 4, right);
    std::memcpy(chain, block, 8);
  }
}

void DecryptCbc(const BlowfishKey& key, std::uint8_t chain[8], std::uint8_t* data, std::size_t count) {
  for (std::size_t at = 0; at + 8 <= count; at += 8) {
    std::uint8_t* block = data + at;
    std::uint8_t cipherCopy[8];
    std::memcpy(cipherCopy, block, 8);
    std::uint32_t left = LoadLittle(block), right = LoadLittle(block + 4);
    DecryptBlock(key, left, right);
    StoreLittle(block, left ^ LoadLittle(chain));
    StoreLittle(block + 4, right ^ LoadLittle(chain + 4));
    std::memcpy(chain, cipherCopy, 8);
  }
}

}  // namespace vex
