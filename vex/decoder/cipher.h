// Cipher of encrypted VEX files: the password hash and Blowfish in CBC mode.
//
// Format notes:
// - HashPassword: one 64-byte block (password, 80h, zeros, bit count as a
//   little-endian 32-bit value at offset 60), its sixteen words read
//   little-endian, the SHA-0 message schedule (no rotation) and compression
//   function; the digest is five 32-bit words.
// - Blowfish: 16 rounds, the standard key schedule, P-array and S-boxes made
//   of the hexadecimal digits of pi. A block of 8 bytes is two little-endian
//   32-bit words, L first.
// - CBC: the chain value starts at eight zero bytes for every file; only
//   whole 8-byte blocks are processed, bytes after the last one stay as they
//   are.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vex {

// Longest password that fits the hash block.
constexpr std::size_t kMaxPasswordLength = 56;

struct BlowfishKey {
  std::uint32_t P[18];
  std::uint32_t S[4][256];
};

// The compression step on one 64-byte block whose sixteen words are read
// little-endian; the digest starts from the published initial values.
void HashBlock(const std::uint8_t block[64], std::uint32_t digest[5]);
// Digest of the first min(length, 56) bytes of text.
void HashPassword(const std::uint8_t* text, std::size_t length, std::uint32_t digest[5]);
// Digest of a zero-terminated password.
void HashPassword(const char* password, std::uint32_t digest[5]);

// Standard key schedule with key bytes taken four at a time, first byte most
// significant, cycling over the key (length 1 to 72; 0 leaves the tables as
// initialised).
void SetKeyBytes(BlowfishKey& key, const std::uint8_t* bytes, std::size_t length);
// The schedule with the five digest words as the 20-byte key:
// P[i] ^= digest[i mod 5], then the 521 encryptions.
void SetKeyFromDigest(BlowfishKey& key, const std::uint32_t digest[5]);
// HashPassword followed by SetKeyFromDigest.
void SetKeyFromPassword(BlowfishKey& key, const char* password);

void EncryptBlock(const BlowfishKey& key, std::uint32_t& left, std::uint32_t& right);
void DecryptBlock(const BlowfishKey& key, std::uint32_t& left, std::uint32_t& right);

// CBC over the whole 8-byte blocks of data[0 .. count-1], in place. chain is
// the previous ciphertext block (eight zero bytes at the start of a file) and
// is updated, so a file may be processed in several calls.
void EncryptCbc(const BlowfishKey& key, std::uint8_t chain[8], std::uint8_t* data, std::size_t count);
void DecryptCbc(const BlowfishKey& key, std::uint8_t chain[8], std::uint8_t* data, std::size_t count);

}  // namespace vex
