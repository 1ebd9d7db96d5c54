// The PAR2801 device: identification (all zero), query 15 (host slot) and query 16
// (owner name on page 0, model number and name on page 2); other commands echoed.
#include <algorithm>
#include <cstring>

#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualPar2801::VirtualPar2801(Text path, Text container, Par2801Identity identity)
    : FeatureDevice(std::move(path), std::move(container), 5, 21), identity_(std::move(identity)) {}

os::HidCaps VirtualPar2801::FirmwareCaps() const { return {0xFF00, 1, 0, 0, 21}; }

void VirtualPar2801::Answer(const uint8_t* command, uint8_t* reply) {
  std::memset(reply, 0, 21);
  const bool identification = std::all_of(command + 1, command + 21, [](uint8_t b) { return b == 0; });
  const bool query = command[1] == 0 && command[2] == 0 && command[3] == 0x10;
  if (identification) {
    const Par2801Identity& id = identity_;
    const uint8_t head[] = {5, 'A', 'B', id.vid, id.fw_version, id.model_id, id.sensor_index, id.family_bits,
                            id.interval, 0, id.mode_value};
    std::memcpy(reply, head, sizeof(head));
    std::copy(id.bt_reply.begin(), id.bt_reply.end(), reply + 11);
    reply[16] = id.pc_index;
    reply[17] = id.id_byte;
    std::copy(id.extra.begin(), id.extra.end(), reply + 18);
  } else if (query && command[4] == 15) {
    reply[1] = 0x0F;
    reply[2] = identity_.pc_index;
  } else if (query && command[4] == 16 && command[5] == 0) {
    reply[1] = 0x10;
    std::memcpy(reply + 2, identity_.owner_name.data(), std::min<size_t>(identity_.owner_name.size(), 19));
  } else if (query && command[4] == 16 && command[5] == 2) {
    reply[1] = 0x10;
    reply[2] = identity_.named_model != 0 ? identity_.named_model : identity_.model_id;
    std::memcpy(reply + 3, identity_.model_name.data(), std::min<size_t>(identity_.model_name.size(), 18));
  } else {
    std::memcpy(reply, command, 21);
  }
}

}  // namespace px::sim
