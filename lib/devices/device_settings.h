// Settings that the library and the devices it speaks to must agree on. Each has a
// shipped default and an environment variable that replaces it.
#pragma once

#include <cstdint>
#include <string>

namespace px::devices {

// The constant of the `loyal` challenge (PXLIB_LOYAL_KEY, a number; default 0x5AC3).
uint16_t LoyalChallengeKey();

// The answer a `loyal` device gives to the two random challenge bytes: bytes 5 and 6
// of its reply.
void LoyalChallengeAnswer(uint16_t key, uint8_t first, uint8_t second, uint8_t* answer_first,
                          uint8_t* answer_second);

// The serial-number string of the maker's keyboard (PXLIB_KEYBOARD_MODEL, ASCII;
// default "PXK-7710").
std::u16string KeyboardDesignation();

}  // namespace px::devices
