// Devices recognised by their capabilities and strings alone: the maker's keyboard and
// any HID mouse; and the scripted device that fuzzing feeds.
#include <algorithm>
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualKeyboard::VirtualKeyboard(Text path, Text container, const Text& serial)
    : VirtualDevice(std::move(path), std::move(container)) {
  SetAttributes(0x093A, 0x7710);
  SetString(os::HidString::kSerial, serial);
  SetString(os::HidString::kProduct, u"Pointcraft Keyboard");
  SetString(os::HidString::kManufacturer, u"Pointcraft");
}

os::HidCaps VirtualKeyboard::FirmwareCaps() const { return {0xFF00, 1, 32, 32, 0}; }

VirtualMouse::VirtualMouse(Text path, Text container, const Text& product)
    : VirtualDevice(std::move(path), std::move(container)) {
  SetAttributes(0x046D, 0xC077);
  SetString(os::HidString::kProduct, product);
  SetString(os::HidString::kManufacturer, u"Generic");
}

os::HidCaps VirtualMouse::FirmwareCaps() const { return {1, 2, 4, 0, 0}; }

ScriptedDevice::ScriptedDevice(Text path, os::HidCaps caps, std::vector<uint8_t> script)
    : VirtualDevice(std::move(path), u""), caps_(caps), script_(std::move(script)) {}

os::HidCaps ScriptedDevice::FirmwareCaps() const { return caps_; }

bool ScriptedDevice::Take(uint8_t* buffer, uint32_t count) {
  // Byte 0 (the report identifier) stays as the caller set it; the script gives the rest.
  if (position_ >= script_.size() || count == 0) return false;
  const size_t taken = std::min<size_t>(count - 1, script_.size() - position_);
  std::memset(buffer + 1, 0, count - 1);
  std::memcpy(buffer + 1, script_.data() + position_, taken);
  position_ += taken > 0 ? taken : 1;
  return true;
}

bool ScriptedDevice::FirmwareGetFeature(uint8_t* report, uint32_t length) { return Take(report, length); }
bool ScriptedDevice::FirmwareSetFeature(const uint8_t*, uint32_t) { return position_ < script_.size(); }
bool ScriptedDevice::FirmwareWrite(const uint8_t*, uint32_t) { return position_ < script_.size(); }
bool ScriptedDevice::FirmwareRead(uint8_t* buffer, uint32_t count) { return Take(buffer, count); }

}  // namespace px::sim
