// Talking to a PAR2403 receiver or single mouse, and through a receiver to the mouse
// paired in one of its slots.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "os/hid.h"
#include "pxlib.h"

namespace px::devices {

// One command between the open and close frames; the command's exchange result.
int Par2403Sequence(os::HidDevice& device, std::initializer_list<uint8_t> bytes, int flags);

void Par2403Open(os::HidDevice& device);
void Par2403Close(os::HidDevice& device);

// Sends `payload` (at most 30 bytes) to the mouse in `slot`, then fetches the mouse's
// answer until it repeats the payload's first bytes or `timeout_ms` has passed on the
// clock. The fetched reply is left in `reply` (65 bytes). True on the echo.
bool PairedMouseCommand(os::HidDevice& device, uint8_t slot, const uint8_t* payload, uint32_t length,
                        uint32_t timeout_ms, uint8_t* reply);

// The EEPROM of a mouse paired in a receiver slot, through the paired-mouse command,
// with the logical record's cache. `record` is the mouse's logical record.
int PairedEepromRead(const PX_ITEM_DEF& record, uint32_t address, uint8_t* buffer, uint32_t length);
int PairedEepromWrite(const PX_ITEM_DEF& record, uint32_t address, const uint8_t* buffer, uint32_t length);

}  // namespace px::devices
