// Traditional zip encryption (the three-key stream cipher of the zip format): the
// package reader decrypts members with it, the package builder encrypts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace px::config {

// Every encrypted member starts with this many header bytes; the last one must equal
// the high byte of the member's CRC-32.
constexpr size_t kEncryptionHeaderSize = 12;

class ZipCipher {
 public:
  explicit ZipCipher(const std::string& password);

  // Transforms the bytes in place, advancing the key state.
  void Decrypt(uint8_t* bytes, size_t count);
  void Encrypt(uint8_t* bytes, size_t count);

 private:
  uint8_t StreamByte() const;
  void Update(uint8_t plain);

  uint32_t keys_[3];
};

}  // namespace px::config
