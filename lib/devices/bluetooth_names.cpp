/*
 * Reads a Bluetooth address out of a HID path, then looks for a present Bluetooth device whose
 * hardware identifiers hold that address as lower-case hex in either byte order, and returns its
 * friendly name.
 */
#include "devices/bluetooth_names.h"

#include "devices/record_text.h"
#include "os/hid.h"

namespace px::devices {
namespace {

constexpr size_t kAddressDigits = 12;

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  // Upper-case letters give -1, because the path is taken as lower-case.
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::u16string Digits(const uint8_t address[6], bool descending) {
  static const char16_t kHex[] = u"0123456789abcdef";
  std::u16string digits;
  for (int i = 0; i < 6; ++i) {
    const uint8_t byte = address[descending ? 5 - i : i];
    digits.push_back(kHex[byte >> 4]);
    digits.push_back(kHex[byte & 0x0F]);
  }
  return digits;
}

}  // namespace

bool BluetoothAddressFromPath(std::u16string_view path, uint8_t address[6]) {
  const size_t col = path.find(u"&col");
  // With col below 12 there are too few characters before "&col". For example,
  // "...0123456789ab&col01" gives the bytes 01 23 45 67 89 ab.
  if (col == std::u16string_view::npos || col < kAddressDigits) return false;
  const std::u16string_view digits = path.substr(col - kAddressDigits, kAddressDigits);
  for (size_t i = 0; i < 6; ++i) {
    const int high = HexValue(digits[2 * i]);
    const int low = HexValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    address[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

std::u16string BluetoothFriendlyName(const uint8_t address[6]) {
  const std::u16string descending = Digits(address, true);
  const std::u16string ascending = Digits(address, false);
  for (const os::BluetoothDevice& device : os::Hid().BluetoothDevices()) {
    const std::u16string ids = LowerCase(device.hardware_ids);
    const size_t first = ids.find(descending);
    const size_t second = ids.find(ascending);
    // A match at index 0 is not taken; the name of the first device matching either order is
    // returned.
    if ((first != std::u16string::npos && first > 0) || (second != std::u16string::npos && second > 0)) {
      return device.friendly_name;
    }
  }
  return {};
}

}  // namespace px::devices
