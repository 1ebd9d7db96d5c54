// The PAR2403 receiver or single mouse: identification in indexed string 199 (240
// bytes); the settings, EEPROM, paired-mouse and loader frames
// (device_settings_firmware.h); other commands through feature report 0 are echoed.
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {
namespace {

// Builds the 240-byte indexed string 199. When the low seven bits of type are 1 (1 or 0x81), it
// carries a 6-byte Bluetooth address at 15 and up to 16 name bytes at 101. Other types carry the
// receiver version and the slot tables.
std::vector<uint8_t> IdentificationString(const Par2403Identity& id) {
  std::vector<uint8_t> bytes(240, 0);
  bytes[2] = 'A';
  bytes[3] = 'P';
  bytes[4] = id.model_id;
  bytes[5] = id.vid;
  bytes[6] = id.fw_version;
  bytes[7] = id.slot_extra;
  bytes[8] = id.type;
  bytes[9] = id.reply_bytes[0];
  bytes[10] = id.reply_bytes[1];
  // The version is written as three bytes, high byte first, so 0x010203 becomes 1, 2, 3.
  bytes[11] = static_cast<uint8_t>(id.version >> 16);
  bytes[12] = static_cast<uint8_t>(id.version >> 8);
  bytes[13] = static_cast<uint8_t>(id.version);
  bytes[14] = id.status;
  if ((id.type & 0x7F) == 1) {
    for (int i = 0; i < 6; ++i) bytes[15 + i] = id.bt_address[i];
    std::memcpy(bytes.data() + 101, id.mouse_name.data(), std::min<size_t>(id.mouse_name.size(), 16));
    return bytes;
  }
  bytes[15] = static_cast<uint8_t>(id.receiver_version >> 16);
  bytes[16] = static_cast<uint8_t>(id.receiver_version >> 8);
  bytes[17] = static_cast<uint8_t>(id.receiver_version);
  // Bit n of byte 18 marks slot n paired and bit n of byte 19 marks it linked. Each slot's 9 bytes
  // start at 20+9n, so slot 5 fills bytes 65 to 73.
  for (int n = 0; n < 6; ++n) {
    if (id.slots[n].paired) bytes[18] |= 1 << n;
    if (id.slots[n].linked) bytes[19] |= 1 << n;
    std::memcpy(bytes.data() + 20 + 9 * n, id.slots[n].bytes.data(), 9);
  }
  return bytes;
}

}  // namespace

VirtualPar2403::VirtualPar2403(Text path, Text container, Par2403Identity identity)
    : FeatureDevice(std::move(path), std::move(container), 0, 65), identity_(identity) {
  SetIndexedString(199, IdentificationString(identity));
  SetAttributes(0x093A, 0x2521);
  SetString(os::HidString::kProduct, u"Wireless Receiver");
  SetString(os::HidString::kManufacturer, u"PixArt");
  // Mirrors each slot's linked flag into the mouse state that paired-mouse commands use.
  for (size_t slot = 0; slot < identity.slots.size(); ++slot) settings_.Mouse(slot).linked = identity.slots[slot].linked;
}

// Only string 199 changes here; the mice keep the linked flags set at construction.
void VirtualPar2403::ChangeIdentity(const Par2403Identity& identity) {
  SetIndexedString(199, IdentificationString(identity));
}

os::HidCaps VirtualPar2403::FirmwareCaps() const { return {1, 2, 5, 0, 65}; }

// All 64 bytes after the report id must XOR to 0.
bool VirtualPar2403::ChecksumValid(const uint8_t* command) const { return XorOf(command, 1, 64) == 0; }

bool VirtualPar2403::FirmwareGetFeature(uint8_t* report, uint32_t length) {
  // When the loader's TakeStatusFailure returns true, the read fails before any status is copied.
  if (settings_.Loader().TakeStatusFailure()) return false;
  return FeatureDevice::FirmwareGetFeature(report, length);
}

void VirtualPar2403::Answer(const uint8_t* command, uint8_t* reply) {
  if (settings_.Answer(command, reply)) return;
  // Commands that the settings firmware does not take are echoed; FeatureDevice then rewrites byte
  // 0.
  std::memcpy(reply, command, 65);
}

}  // namespace px::sim
