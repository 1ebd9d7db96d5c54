// The PAR2403 frames of the settings operations and the loader that the library and
// the devices agree on. Arrays hold report bytes 1 onward; byte 0 and the checksum in
// byte 64 are written by the exchange.
#pragma once

#include <cstdint>

namespace px::devices::par2403 {

// The identification, read by the probe and again by the refresh: indexed string 199,
// 240 bytes, marked "AP" in bytes 2 and 3. Byte 8 (bit 7 masked) names the family:
// 0 receiver (14), 1 single mouse (16), 2 receiver (15).
constexpr uint32_t kIdentificationString = 199;
constexpr uint32_t kIdentificationLength = 240;
constexpr uint8_t kIdentificationMark[] = {'A', 'P'};
constexpr uint32_t kTypeByte = 8;

// Configuration access before and after every operation (command 0).
constexpr uint8_t kOpenFrame[] = {0x00, 0x01, 0xA5};
constexpr uint8_t kCloseFrame[] = {0x00, 0x00, 0xA5};

// EEPROM of the receiver or single mouse: 0x09 read, 0x08 write; address low, high.
constexpr uint8_t kEepromRead[] = {0x09, 0x00};   // then address (2 bytes): data in reply bytes 2 onward
constexpr uint8_t kEepromWrite[] = {0x08, 0x00};  // then address (2 bytes), count, the bytes
constexpr uint32_t kEepromReadChunk = 63;
constexpr uint32_t kEepromWriteChunk = 58;
constexpr uint32_t kExchangeTimeoutMs = 20;

// Settings the device reloads from its EEPROM (the report interval at address 60).
constexpr uint8_t kReloadSettings[] = {0x0A, 0x02};

// The paired-mouse command: 0x04, 0x00, length + 2, 0x90, payload; fetched with 0x05, slot.
constexpr uint8_t kPairedCommand = 0x04;
constexpr uint8_t kPairedMarker = 0x90;
constexpr uint8_t kPairedFetch = 0x05;
constexpr uint32_t kPairedPayloadMax = 30;
// Paired-mouse EEPROM: payload 0x09, address (2 bytes) reads 28 bytes; 0x0C, address
// (2 bytes), up to 27 bytes writes them. The fetched reply repeats the first three
// payload bytes in bytes 2 to 4; read data follow from byte 5.
constexpr uint8_t kPairedEepromRead = 0x09;
constexpr uint8_t kPairedEepromWrite = 0x0C;
constexpr uint32_t kPairedEchoLength = 3;
constexpr uint32_t kPairedDataOffset = 2 + kPairedEchoLength;
constexpr uint32_t kPairedEepromReadChunk = 28;
constexpr uint32_t kPairedEepromWriteChunk = kPairedPayloadMax - 3;
constexpr uint32_t kPairedEepromTimeoutMs = 200;
// The report interval reload sent to a paired mouse.
constexpr uint8_t kPairedReloadSettings[] = {0x0A, 0x02, 0x00, 0x00};
// A paired mouse that leaves more commands than this unanswered in a row is out of reach.
constexpr int kPairedMaxFailures = 10;

// The paired mouse's loader, reached through the paired-mouse command: entered with
// the loader-unlock word, then pages of 64 frames of 16 bytes. The mouse echoes every
// loader payload it took; the status answer names the frames of the page received so
// far in the byte after the echo (kPairedDataOffset).
constexpr uint8_t kTxLoaderEnter = 0x0E;   // 0x0E, unlock word (4 bytes, little-endian)
constexpr uint8_t kTxLoaderData = 0x0B;    // 0x0B, offset in page (2 bytes), 16 data bytes
constexpr uint8_t kTxLoaderStatus = 0x0F;  // 0x0F, page offset (3 bytes)
constexpr uint8_t kTxLoaderCommit = 0x10;  // 0x10, page offset (3 bytes), page length (2 bytes)
constexpr uint8_t kTxLoaderFinish = 0x0D;  // 0x0D, image length (3 bytes), 16-bit sum (2 bytes)
constexpr uint32_t kTxLoaderFrameBytes = 16;
constexpr uint32_t kTxLoaderFramesPerPage = 64;
// How long the echo of a data frame, and of any other loader payload, is waited for.
constexpr uint32_t kTxLoaderFrameTimeoutMs = 20;
constexpr uint32_t kTxLoaderReplyTimeoutMs = 200;

// Loader: entered with the loader-unlock word, then pages of 64 frames of 32 bytes.
constexpr uint8_t kLoaderEnter = 0x0E;   // 0x0E, unlock word (4 bytes, little-endian)
constexpr uint8_t kLoaderData = 0x0B;    // 0x0B, offset in page (2 bytes), 32 data bytes
constexpr uint8_t kLoaderCommit = 0x0C;  // 0x0C, page offset (3 bytes), page length (2 bytes)
constexpr uint8_t kLoaderFinish = 0x0D;  // 0x0D, image length (3 bytes), 16-bit sum (2 bytes)
constexpr uint32_t kLoaderFrameBytes = 32;
constexpr uint32_t kLoaderFramesPerPage = 64;

}  // namespace px::devices::par2403
