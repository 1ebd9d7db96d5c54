// What the virtual AIT, PAR2801 and PAR2403 devices do with the settings, EEPROM and
// loader frames the library defines for them (devices/families/*/*_frames.h). Each
// device's Answer hands a command here first; a command these models do not know is
// left to the device. Setting commands count only between the open and close frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "devices/families/par2403/par2403_frames.h"
#include "os/sim/devices/device_loader.h"

namespace px::sim {

using Frame = std::vector<uint8_t>;  // command bytes 1 onward

class AitSettingsFirmware {
 public:
  AitSettingsFirmware();
  // True when `command` was a settings, EEPROM or loader frame; `reply` is its answer.
  bool Answer(const uint8_t* command, uint8_t* reply);

  // Setting commands taken between the open and close frames.
  const std::vector<Frame>& Applied() const { return applied_; }
  std::vector<uint8_t>& Eeprom() { return eeprom_; }
  DeviceLoader& Loader() { return loader_; }

 private:
  bool AnswerEeprom(const uint8_t* command, uint8_t* reply);
  bool AnswerLoader(const uint8_t* command, uint8_t* reply);

  bool configuring_ = false;
  bool eeprom_access_ = false;
  std::vector<uint8_t> eeprom_;
  std::vector<Frame> applied_;
  DeviceLoader loader_;
};

class Par2801SettingsFirmware {
 public:
  Par2801SettingsFirmware();
  bool Answer(const uint8_t* command, uint8_t* reply);

  // Register writes (register, data bytes 5 onward) and actions, in order.
  const std::vector<Frame>& Applied() const { return applied_; }
  std::vector<uint8_t>& Eeprom() { return eeprom_; }
  DeviceLoader& Loader() { return loader_; }

 private:
  bool AnswerLoader(const uint8_t* command, uint8_t* reply);
  bool AnswerEeprom(const uint8_t* command, uint8_t* reply);

  std::vector<uint8_t> eeprom_;
  std::vector<Frame> applied_;
  bool entry_requested_ = false;
  bool unlocked_ = false;
  DeviceLoader loader_;
};

// A mouse paired in a PAR2403 receiver slot, as the paired-mouse command reaches it.
struct PairedMouseFirmware {
  bool linked = false;
  std::vector<uint8_t> eeprom = std::vector<uint8_t>(16 * 1024, 0);
  std::vector<Frame> applied;  // payloads other than EEPROM access and the loader's
  int silent_fetches = 0;      // fetches answered without the echo before it answers
  int answers_left = -1;       // answers it gives before it leaves the receiver's range; -1: no end
  DeviceLoader loader{devices::par2403::kTxLoaderFrameBytes};
};

class Par2403SettingsFirmware {
 public:
  Par2403SettingsFirmware();
  bool Answer(const uint8_t* command, uint8_t* reply);

  const std::vector<Frame>& Applied() const { return applied_; }
  std::vector<uint8_t>& Eeprom() { return eeprom_; }
  PairedMouseFirmware& Mouse(int slot) { return mice_[slot]; }
  DeviceLoader& Loader() { return loader_; }

 private:
  bool AnswerEeprom(const uint8_t* command, uint8_t* reply);
  bool AnswerLoader(const uint8_t* command, uint8_t* reply);
  void AnswerFetch(uint8_t slot, uint8_t* reply);

  bool configuring_ = false;
  std::vector<uint8_t> eeprom_;
  std::vector<Frame> applied_;
  Frame pending_;  // the payload of the last paired-mouse command
  std::array<PairedMouseFirmware, 6> mice_;
  DeviceLoader loader_;
};

}  // namespace px::sim
