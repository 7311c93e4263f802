// ZIP's traditional encryption: three 32-bit keys stirred by the password
// and by every plain byte, a keystream byte from the third. Each encrypted
// member starts with a 12-byte header whose last byte checks the password.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace unpack::zipmethods {

class ZipCrypto {
 public:
  explicit ZipCrypto(const std::string& password);
  // Deciphers in place.
  void Decrypt(std::uint8_t* data, std::size_t size);
  // Enciphers in place (the tests' archives).
  void Encrypt(std::uint8_t* data, std::size_t size);

 private:
  std::uint8_t KeyByte() const {
    std::uint32_t t = (keys_[2] | 2) & 0xFFFF;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
  }
  void Update(std::uint8_t plain);
  std::uint32_t keys_[3];
};

constexpr std::size_t kCryptHeaderSize = 12;

// Format notes: the header's last byte, deciphered, is the high byte of the
// member's CRC; when the sizes and CRC follow the data (flag bit 3) it is
// the high byte of the DOS time instead.
inline std::uint8_t CryptCheckByte(std::uint16_t flags, std::uint32_t crc, std::uint16_t dosTime) {
  return static_cast<std::uint8_t>(flags & 0x0008 ? dosTime >> 8 : crc >> 24);
}

}  // namespace unpack::zipmethods
