// Firmware that answers commands through one feature report: a command written with
// SetFeature becomes the report that the next reads return, after the firmware's busy
// polls (bit 7 of byte 1 set while busy).
#pragma once

#include <vector>

#include "os/sim/devices/virtual_device.h"

namespace px::sim {

class FeatureDevice : public VirtualDevice {
 public:
  FeatureDevice(Text path, Text container, uint8_t report_id, uint32_t length);

  // Busy polls the firmware spends on every command before its answer is ready.
  void SetBusyAfterCommand(int polls);
  // Commands whose checksum the firmware refused.
  int BadChecksums();

 protected:
  // The answer to `command` (length bytes); `reply` comes preset to the status report.
  virtual void Answer(const uint8_t* command, uint8_t* reply) = 0;
  // Checks a command's checksum; true when the family has none.
  virtual bool ChecksumValid(const uint8_t* command) const;
  // Finishes a report about to be read (a family with a checksum on its reports).
  virtual void Seal(uint8_t* report) const;

  bool FirmwareGetFeature(uint8_t* report, uint32_t length) override;
  bool FirmwareSetFeature(const uint8_t* report, uint32_t length) override;

  const uint8_t report_id_;
  const uint32_t length_;
  std::vector<uint8_t> status_;

 private:
  int busy_after_command_ = 0;
  int bad_checksums_ = 0;
};

// XOR of bytes [first, last] of a report.
uint8_t XorOf(const uint8_t* report, int first, int last);

}  // namespace px::sim
