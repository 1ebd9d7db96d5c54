// The AIT frames of the settings operations and the loader that the library and the
// devices agree on. Arrays hold report bytes 1 onward; byte 0 (the report identifier)
// and the checksum in byte 8 are written by the exchange.
#pragma once

#include <cstdint>

namespace px::devices::ait {

// Configuration access before and after every setting command.
constexpr uint8_t kOpenFrame[] = {0x00, 0x01, 0x5A};
constexpr uint8_t kCloseFrame[] = {0x00, 0x00, 0x5A};

// EEPROM: command 0x04 with the access sub-commands; one address byte.
constexpr uint8_t kEeprom = 0x04;
constexpr uint8_t kEepromAccessOpen[] = {0x04, 0x02, 0x13};
constexpr uint8_t kEepromAccessClose[] = {0x04, 0x02, 0x11};
constexpr uint8_t kEepromReadByte = 0x00;   // 0x04, 0x00, address: bytes 2..8 of the reply are data
constexpr uint8_t kEepromWriteByte = 0x01;  // 0x04, 0x01, address, value
constexpr uint32_t kEepromChunk = 7;
constexpr uint32_t kEepromSize = 256;
constexpr uint32_t kEepromReplyDelayMs = 30;

// Pairing: the link table in EEPROM address 16 is cleared with these bytes, then the
// receiver forgets its links (command 0x05) before it opens the pairing window.
constexpr uint32_t kLinkTableAddress = 16;
constexpr uint8_t kLinkTableClear[] = {0x03, 0x05, 0xFF};
constexpr uint8_t kForgetLinksFrame[] = {0x05, 0x01};
constexpr uint8_t kPairingCommand = 0x01;
constexpr uint8_t kPairingMode = 0x13;
constexpr uint32_t kPairingUnitMs = 128;

// Loader: entered with the loader-unlock word, then pages of 64 frames of 4 bytes.
constexpr uint8_t kLoaderEnter = 0x0E;   // 0x0E, unlock word (4 bytes, little-endian)
constexpr uint8_t kLoaderData = 0x0B;    // 0x0B, offset in page (2 bytes), 4 data bytes
constexpr uint8_t kLoaderCommit = 0x0C;  // 0x0C, page offset (3 bytes), page length (2 bytes)
constexpr uint8_t kLoaderFinish = 0x0D;  // 0x0D, image length (3 bytes), 16-bit sum (2 bytes)
constexpr uint32_t kLoaderFrameBytes = 4;
constexpr uint32_t kLoaderFramesPerPage = 64;

}  // namespace px::devices::ait
