// The Muchip and Nordic receivers' frames: output report 1 out, input report 1 back,
// 8 bytes each. Arrays hold report bytes 1 onward; byte 0 is the report identifier.
#pragma once

#include <cstdint>

namespace px::devices::muchip {

constexpr uint8_t kReportId = 1;
constexpr uint32_t kReportLength = 8;

// Command byte 1 of the queries. The greeting answers 1 (or '1') in reply byte 1; the
// status query answers the status in byte 2, the version in bytes 3 (high) and 4 and,
// from a Muchip receiver, its mark in bytes 5 to 7; the revision query answers the
// firmware revision in byte 4.
constexpr uint8_t kGreeting = 0;
constexpr uint8_t kStatusQuery = 3;
constexpr uint8_t kRevisionQuery = 1;
constexpr uint8_t kMuchipMark[] = {0x22, 0x33, 0x44};

// Opens the receiver's pairing window; no answer.
constexpr uint8_t kPairing[] = {0x07, 0xFA, 0xFA};

}  // namespace px::devices::muchip
