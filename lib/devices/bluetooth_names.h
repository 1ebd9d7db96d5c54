// Friendly names of Bluetooth devices, found by the device's address.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace px::devices {

// The address in a lower-case HID path: the twelve hexadecimal digits just before
// "&col". False when there is no "&col" with twelve such digits before it.
bool BluetoothAddressFromPath(std::u16string_view path, uint8_t address[6]);

// The friendly name of the present Bluetooth device with this address; empty when none.
std::u16string BluetoothFriendlyName(const uint8_t address[6]);

}  // namespace px::devices
