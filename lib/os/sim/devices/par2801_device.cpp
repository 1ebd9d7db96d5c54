// The PAR2801 device: identification (all zero), query 15 (host slot) and query 16
// (owner name on page 0, model number and name on page 2), the settings, EEPROM and
// loader frames (device_settings_firmware.h); other commands echoed.
#include <algorithm>
#include <cstring>

#include "devices/families/par2801/par2801_frames.h"
#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

namespace par2801 = devices::par2801;

// Uses feature report 5, which is 21 bytes long.
VirtualPar2801::VirtualPar2801(Text path, Text container, Par2801Identity identity)
    : FeatureDevice(std::move(path), std::move(container), 5, 21), identity_(std::move(identity)) {}

os::HidCaps VirtualPar2801::FirmwareCaps() const { return {0xFF00, 1, 0, 0, 21}; }

bool VirtualPar2801::FirmwareGetFeature(uint8_t* report, uint32_t length) {
  // When the loader's TakeStatusFailure returns true, this status read fails.
  if (settings_.Loader().TakeStatusFailure()) return false;
  return FeatureDevice::FirmwareGetFeature(report, length);
}

void VirtualPar2801::Answer(const uint8_t* command, uint8_t* reply) {
  if (settings_.Answer(command, reply)) return;
  std::memset(reply, 0, 21);
  // A command is an identification when all 20 bytes after the report id are zero. That branch is
  // tested first, so it wins over any query match.
  const bool identification = std::all_of(command + 1, command + 21, [](uint8_t b) { return b == 0; });
  const bool query = command[1] == 0 && command[2] == 0 && command[3] == par2801::kAction;
  const uint8_t number = command[4];
  const uint8_t page = command[5];
  if (identification) {
    const Par2801Identity& id = identity_;
    // Bytes 0 to 10 hold the report id, the two mark bytes, then vid through interval, a zero at
    // byte 9, and mode_value at byte 10.
    const uint8_t head[] = {5, par2801::kIdentificationMark[0], par2801::kIdentificationMark[1], id.vid,
                            id.fw_version, id.model_id, id.sensor_index, id.family_bits, id.interval, 0,
                            id.mode_value};
    std::memcpy(reply, head, sizeof(head));
    std::copy(id.bt_reply.begin(), id.bt_reply.end(), reply + 11);
    reply[16] = id.pc_index;
    reply[17] = id.id_byte;
    std::copy(id.extra.begin(), id.extra.end(), reply + 18);
  } else if (query && number == par2801::kHostSlotQuery) {
    reply[1] = number;
    reply[2] = identity_.pc_index;
  } else if (query && number == par2801::kNameQuery && page == par2801::kOwnerPage) {
    reply[1] = number;
    // The owner name is cut to 19 bytes so it ends at byte 20; a shorter name leaves the rest
    // zero.
    std::memcpy(reply + 2, identity_.owner_name.data(), std::min<size_t>(identity_.owner_name.size(), 19));
  } else if (query && number == par2801::kNameQuery && page == par2801::kModelPage) {
    reply[1] = number;
    // When named_model is 0, model_id is reported in its place.
    reply[2] = identity_.named_model != 0 ? identity_.named_model : identity_.model_id;
    // The model name is cut to 18 bytes, filling bytes 3 to 20.
    std::memcpy(reply + 3, identity_.model_name.data(), std::min<size_t>(identity_.model_name.size(), 18));
  } else {
    std::memcpy(reply, command, 21);
  }
}

}  // namespace px::sim
