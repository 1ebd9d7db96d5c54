// The PAR2801 frames of the settings operations and the loader. Arrays hold report
// bytes 1 onward; byte 0 (report 5) is written by the exchange.
#pragma once

#include <cstdint>

namespace px::devices::par2801 {

// Register writes and actions: 0x00, 0x00, 0x11 (or 0x10), register, data.
constexpr uint8_t kRegisterWrite = 0x11;
constexpr uint8_t kAction = 0x10;

// The identification command is all zero; its reply starts with 'A' 'B' in bytes 1
// and 2. Queries are actions without data: 0x00, 0x00, 0x10, query, page. Query 15
// answers the host slot in reply byte 2; query 16 the owner name from byte 2 (page 0)
// or the model number in byte 2 and its name from byte 3 (page 2).
constexpr uint8_t kIdentificationMark[] = {'A', 'B'};
constexpr uint8_t kHostSlotQuery = 15;
constexpr uint8_t kNameQuery = 16;
constexpr uint8_t kOwnerPage = 0;
constexpr uint8_t kModelPage = 2;

// EEPROM: 0x63, 0x01 read and 0x63, 0x02 write, address low, high; reads answer 18
// data bytes in reply bytes 3 to 20, writes carry up to 14 bytes after a count.
constexpr uint8_t kEeprom = 0x63;
constexpr uint8_t kEepromReadCode = 0x01;
constexpr uint8_t kEepromWriteCode = 0x02;
constexpr uint32_t kEepromReadChunk = 18;
constexpr uint32_t kEepromWriteChunk = 14;

// Loader.
constexpr uint8_t kLoaderEntry[] = {0x0E, 0x04, 0x0A, 0x01, 0xC8};
constexpr uint32_t kLoaderStart = 10;   // short command after the unlock word
constexpr uint8_t kLoaderData = 0x0B;   // 0x0B, offset in page (2 bytes), 16 data bytes
constexpr uint8_t kLoaderCommit = 0x0C; // 0x0C, page offset (2 bytes), page length (2 bytes)
constexpr uint8_t kLoaderFinish = 0x0D; // 0x0D, image length (2 bytes), 16-bit sum (2 bytes)
constexpr uint32_t kLoaderFrameBytes = 16;
constexpr uint32_t kLoaderFramesPerPage = 112;
constexpr uint32_t kLoaderStatusCountByte = 5;

}  // namespace px::devices::par2801
