// Password hash and Blowfish against published test values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vex/decoder/cipher.h"
#include "vex/decoder/cipher_tables.h"

namespace {

using vex::BlowfishKey;

std::uint64_t ParseHex64(const char* hex) { return std::stoull(hex, nullptr, 16); }

// Reverses the bytes of every 32-bit word of a buffer.
void SwapWords(std::uint8_t* data, std::size_t count) {
  for (std::size_t i = 0; i + 4 <= count; i += 4) {
    std::swap(data[i], data[i + 3]);
    std::swap(data[i + 1], data[i + 2]);
  }
}

TEST(CipherTables, HoldTheDigitsOfPi) {
  // First and last words of the P-array and of each S-box.
  EXPECT_EQ(vex::kBlowfishInitP[0], 0x243F6A88u);
  EXPECT_EQ(vex::kBlowfishInitP[17], 0x8979FB1Bu);
  EXPECT_EQ(vex::kBlowfishInitS[0][0], 0xD1310BA6u);
  EXPECT_EQ(vex::kBlowfishInitS[0][255], 0x6E85076Au);
  EXPECT_EQ(vex::kBlowfishInitS[1][0], 0x4B7A70E9u);
  EXPECT_EQ(vex::kBlowfishInitS[2][0], 0xE93D5A68u);
  EXPECT_EQ(vex::kBlowfishInitS[3][0], 0x3A39CE37u);
  EXPECT_EQ(vex::kBlowfishInitS[3][255], 0x3AC372E6u);
}

// The published SHA-0 value of "abc" comes out when the standard padded
// block (read big-endian by the published algorithm) is given with each word
// byte-swapped, because this hash reads its words little-endian.
TEST(HashBlock, MatchesShaZeroOnByteSwappedBlock) {
  std::uint8_t block[64] = {};
  std::memcpy(block, "abc", 3);
  block[3] = 0x80;
  block[63] = 24;  // bit count, big-endian 64-bit at offset 56
  SwapWords(block, sizeof block);
  std::uint32_t digest[5];
  vex::HashBlock(block, digest);
  const std::uint32_t expected[5] = {0x0164B8A9, 0x14CD2A5E, 0x74C4F7FF, 0x082C4D97, 0xF1EDF880};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(digest[i], expected[i]) << "word " << i;
}

TEST(HashPassword, BuildsTheBlockWithLittleEndianBitCount) {
  const char* password = "Secret";
  std::uint8_t block[64] = {};
  std::memcpy(block, password, 6);
  block[6] = 0x80;
  block[60] = 48;  // 6 * 8, little-endian at offset 60
  std::uint32_t fromBlock[5], fromPassword[5], fromBytes[5];
  vex::HashBlock(block, fromBlock);
  vex::HashPassword(password, fromPassword);
  vex::HashPassword(reinterpret_cast<const std::uint8_t*>(password), 6, fromBytes);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fromPassword[i], fromBlock[i]);
    EXPECT_EQ(fromBytes[i], fromBlock[i]);
  }
}

TEST(HashPassword, StandardByteOrderGivesAnotherDigest) {
  // The same text hashed with big-endian words (the published order) must
  // not agree: the word order is part of the key.
  std::uint8_t block[64] = {};
  std::memcpy(block, "abc", 3);
  block[3] = 0x80;
  block[60] = 24;
  std::uint32_t little[5], swapped[5];
  vex::HashBlock(block, little);
  SwapWords(block, sizeof block);
  vex::HashBlock(block, swapped);
  EXPECT_NE(std::memcmp(little, swapped, sizeof little), 0);
}

TEST(HashPassword, UsesAtMostFiftySixBytes) {
  std::string longText(70, 'x');
  std::uint32_t cut[5], full[5];
  vex::HashPassword(reinterpret_cast<const std::uint8_t*>(longText.data()), 56, cut);
  vex::HashPassword(reinterpret_cast<const std::uint8_t*>(longText.data()), longText.size(), full);
  EXPECT_EQ(std::memcmp(cut, full, sizeof cut), 0);
  std::uint32_t shorter[5];
  vex::HashPassword(reinterpret_cast<const std::uint8_t*>(longText.data()), 55, shorter);
  EXPECT_NE(std::memcmp(cut, shorter, sizeof cut), 0);
}

struct BlockVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Published Blowfish vectors. They write a block as two big-endian words;
// EncryptBlock takes the words as numbers, so they apply unchanged here.
const BlockVector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
};

void KeyFromHex(BlowfishKey& key, const std::string& hex) {
  std::uint8_t bytes[64];
  std::size_t n = hex.size() / 2;
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  vex::SetKeyBytes(key, bytes, n);
}

TEST(Blowfish, PublishedVectorsEncryptAndDecrypt) {
  static BlowfishKey key;
  for (const BlockVector& v : kVectors) {
    KeyFromHex(key, v.key);
    std::uint64_t plain = ParseHex64(v.plain), cipher = ParseHex64(v.cipher);
    std::uint32_t left = static_cast<std::uint32_t>(plain >> 32), right = static_cast<std::uint32_t>(plain);
    vex::EncryptBlock(key, left, right);
    EXPECT_EQ((static_cast<std::uint64_t>(left) << 32) | right, cipher) << v.key;
    vex::DecryptBlock(key, left, right);
    EXPECT_EQ((static_cast<std::uint64_t>(left) << 32) | right, plain) << v.key;
  }
}

TEST(Blowfish, VariableKeyLengthVectors) {
  // Key prefixes of 1 to 24 bytes, plaintext FEDCBA9876543210.
  const std::string fullKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
  const char* expected[] = {
      "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
      "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
      "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
      "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
      "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
  };
  static BlowfishKey key;
  for (int n = 1; n <= 24; ++n) {
    KeyFromHex(key, fullKey.substr(0, 2 * n));
    std::uint32_t left = 0xFEDCBA98, right = 0x76543210;
    vex::EncryptBlock(key, left, right);
    EXPECT_EQ((static_cast<std::uint64_t>(left) << 32) | right, ParseHex64(expected[n - 1])) << n << " key bytes";
  }
}

// In the archive a block is stored as two little-endian words, so the bytes
// of a published plaintext or ciphertext are reversed within each half.
TEST(BlowfishCbc, FirstBlockIsThePublishedVectorInLittleEndianBytes) {
  static BlowfishKey key;
  KeyFromHex(key, "0123456789ABCDEF");
  std::uint8_t block[8] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
  std::uint8_t chain[8] = {};
  vex::EncryptCbc(key, chain, block, 8);
  const std::uint8_t expected[8] = {0x80, 0xC3, 0xF9, 0x61, 0x96, 0xB0, 0x81, 0x22};  // 61F9C380 2281B096
  EXPECT_EQ(std::memcmp(block, expected, 8), 0);
  EXPECT_EQ(std::memcmp(chain, expected, 8), 0);
}

TEST(BlowfishCbc, ChainsBlocksAndLeavesTheTailAlone) {
  static BlowfishKey key;
  vex::SetKeyFromPassword(key, "password");
  std::uint8_t data[37];
  for (int i = 0; i < 37; ++i) data[i] = static_cast<std::uint8_t>(i % 8 < 4 ? 'A' : 'B');
  std::uint8_t original[37];
  std::memcpy(original, data, sizeof data);

  std::uint8_t chain[8] = {};
  vex::EncryptCbc(key, chain, data, sizeof data);
  // Equal plaintext blocks give different ciphertext blocks under CBC.
  EXPECT_NE(std::memcmp(data, data + 8, 8), 0);
  EXPECT_EQ(std::memcmp(data + 32, original + 32, 5), 0);

  // Decrypting in two calls (24 + 13 bytes) carries the chain over.
  std::uint8_t decryptChain[8] = {};
  vex::DecryptCbc(key, decryptChain, data, 24);
  vex::DecryptCbc(key, decryptChain, data + 24, 13);
  EXPECT_EQ(std::memcmp(data, original, sizeof data), 0);
}

TEST(SetKeyFromPassword, IsTheDigestAsTwentyByteKey) {
  // P[i] ^= digest[i mod 5] is the standard schedule with the digest words
  // as big-endian key bytes.
  std::uint32_t digest[5];
  vex::HashPassword("Quexor", digest);
  std::uint8_t bytes[20];
  for (int i = 0; i < 5; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(digest[i] >> (24 - 8 * b));
  static BlowfishKey a, b;
  vex::SetKeyFromPassword(a, "Quexor");
  vex::SetKeyBytes(b, bytes, 20);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

}  // namespace
