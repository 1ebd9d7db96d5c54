// The report interval as the PAR devices store it at EEPROM address 60.
#pragma once

#include <cstdint>

namespace px::devices {

constexpr uint32_t kReportIntervalAddress = 60;

// ms × 32.768 − 30, truncated, within 0..255; computed in floating point before it
// becomes a byte, with NaN counting as 0.
uint8_t ReportIntervalValue(float ms);

}  // namespace px::devices
