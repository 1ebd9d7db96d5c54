// The `loyal` device: checksummed status reports, the challenge (command 0 with the
// bytes 1, 2, 3 and two random bytes) and command codes echoed in byte 1.
#include <cstring>

#include "devices/device_settings.h"
#include "os/sim/devices/virtual_devices.h"

namespace px::sim {

VirtualLoyal::VirtualLoyal(Text path, Text container, LoyalIdentity identity)
    : FeatureDevice(std::move(path), std::move(container), 0xBB, identity.length), identity_(identity) {
  // A key of 0 is replaced by devices::LoyalChallengeKey().
  if (identity_.key == 0) identity_.key = devices::LoyalChallengeKey();
}

void VirtualLoyal::AnswerWithCode(uint8_t code) {
  std::lock_guard<std::mutex> hold(lock());
  forced_code_ = code;
}

void VirtualLoyal::SpoilChecksum() {
  std::lock_guard<std::mutex> hold(lock());
  spoil_ = true;
}

os::HidCaps VirtualLoyal::FirmwareCaps() const { return {0xFF00, 1, 0, 0, identity_.length}; }

bool VirtualLoyal::ChecksumValid(const uint8_t* command) const {
  // A valid command XORs to 0x12 over bytes 1 through the last byte, which is the same rule Seal
  // writes. For length 4 with bytes 1 and 2 set to 0x01 and 0x02, byte 3 must be 0x11.
  return (0x12 ^ XorOf(command, 1, length_ - 1)) == 0;
}

void VirtualLoyal::Seal(uint8_t* report) const { report[length_ - 1] = 0x12 ^ XorOf(report, 1, length_ - 2); }

bool VirtualLoyal::FirmwareGetFeature(uint8_t* report, uint32_t length) {
  if (!FeatureDevice::FirmwareGetFeature(report, length)) return false;
  // Flips every bit of the checksum on the next successful read only.
  if (spoil_) report[length_ - 1] ^= 0xFF;
  spoil_ = false;
  return true;
}

void VirtualLoyal::Answer(const uint8_t* command, uint8_t* reply) {
  std::memset(reply, 0, length_);
  // Bytes 1 to 4 must be 0, 1, 2, 3; bytes 5 and 6 are the host's bytes fed into the answer.
  const bool challenge = command[1] == 0 && command[2] == 1 && command[3] == 2 && command[4] == 3;
  if (challenge) {
    reply[2] = 1;
    reply[3] = identity_.vid;
    reply[4] = identity_.model_id;
    devices::LoyalChallengeAnswer(identity_.key, command[5], command[6], &reply[5], &reply[6]);
    if (identity_.wrong_answer) reply[5] ^= 0x5A;
  } else {
    std::memcpy(reply, command, length_);
  }
  // Bit 7 of the code is cleared, so 0x85 comes back as 0x05.
  reply[1] = command[1] & 0x7F;
  // A forced code replaces one answer only and is reset to -1 afterwards.
  if (forced_code_ >= 0) reply[1] = static_cast<uint8_t>(forced_code_);
  forced_code_ = -1;
}

}  // namespace px::sim
