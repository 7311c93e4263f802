#include "unpackers/zipmethods/zip_crypto.h"

#include <zlib.h>

namespace unpack::zipmethods {

namespace {

// One byte through CRC-32 (the keys' stirring).
std::uint32_t Crc32Byte(std::uint32_t crc, std::uint8_t b) {
  static const z_crc_t* table = get_crc_table();
  return table[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

}  // namespace

// Format notes: the keys start as 0x12345678, 0x23456789, 0x34567890 and
// take each password byte as if it were plain data.
ZipCrypto::ZipCrypto(const std::string& password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (char c : password) Update(static_cast<std::uint8_t>(c));
}

void ZipCrypto::Update(std::uint8_t plain) {
  keys_[0] = Crc32Byte(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
  keys_[2] = Crc32Byte(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

void ZipCrypto::Decrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    data[i] ^= KeyByte();
    Update(data[i]);
  }
}

void ZipCrypto::Encrypt(std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t plain = data[i];
    data[i] ^= KeyByte();
    Update(plain);
  }
}

}  // namespace unpack::zipmethods
