/*
 * Supplies the settings shared with the devices, each read from an environment variable with a
 * shipped default, and computes the loyal challenge answer from a key and two bytes.
 */
#include "devices/device_settings.h"

#include <cstdlib>

namespace px::devices {

uint16_t LoyalChallengeKey() {
  constexpr uint16_t kDefaultKey = 0x5AC3;
  const char* configured = std::getenv("PXLIB_LOYAL_KEY");
  if (configured == nullptr || *configured == 0) return kDefaultKey;
  char* end = nullptr;
  // Base 0 accepts decimal, 0x-hex or 0-octal text; any trailing character or a value above
  // 0xFFFF, such as 70000, gives the default instead.
  const unsigned long value = std::strtoul(configured, &end, 0);
  return (*end == 0 && value <= 0xFFFF) ? static_cast<uint16_t>(value) : kDefaultKey;
}

void LoyalChallengeAnswer(uint16_t key, uint8_t first, uint8_t second, uint8_t* answer_first,
                          uint8_t* answer_second) {
  // The first challenge byte is the high byte.
  const uint16_t challenge = static_cast<uint16_t>((first << 8) | second);
  const uint16_t mixed = static_cast<uint16_t>((challenge * 0x9E37u + key) ^ (challenge >> 3));
  *answer_first = static_cast<uint8_t>(mixed >> 8);
  *answer_second = static_cast<uint8_t>(mixed);
}

std::u16string KeyboardDesignation() {
  const char* configured = std::getenv("PXLIB_KEYBOARD_MODEL");
  std::u16string designation;
  for (const char* c = configured; c != nullptr && *c != 0; ++c) designation.push_back(static_cast<unsigned char>(*c));
  return designation.empty() ? u"PXK-7710" : designation;
}

}  // namespace px::devices
