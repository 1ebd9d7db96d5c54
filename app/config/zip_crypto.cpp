/*
 * Implements the zip format's traditional stream cipher: three 32-bit keys seeded from the
 * password, a keystream byte drawn from the third key, and a key update fed by each plaintext
 * byte. Every byte advances the state, so one ZipCipher must process a member's bytes in order.
 */
#include "config/zip_crypto.h"

#include <zlib.h>

namespace px::config {
namespace {

// One step of CRC-32 over one byte, as the cipher's key schedule defines it.
uint32_t Crc32Step(uint32_t crc, uint8_t byte) {
  static const z_crc_t* table = get_crc_table();
  return table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

}  // namespace

ZipCipher::ZipCipher(const std::string& password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (char c : password) Update(static_cast<uint8_t>(c));
}

uint8_t ZipCipher::StreamByte() const {
  const uint32_t temp = (keys_[2] & 0xFFFF) | 2;
  return static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
}

void ZipCipher::Update(uint8_t plain) {
  keys_[0] = Crc32Step(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
  keys_[2] = Crc32Step(keys_[2], static_cast<uint8_t>(keys_[1] >> 24));
}

void ZipCipher::Decrypt(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    bytes[i] ^= StreamByte();
    // Update receives the recovered plaintext, just as Encrypt passes the byte from before the
    // XOR, so both sides evolve the same keys.
    Update(bytes[i]);
  }
}

void ZipCipher::Encrypt(uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t plain = bytes[i];
    bytes[i] ^= StreamByte();
    Update(plain);
  }
}

}  // namespace px::config
