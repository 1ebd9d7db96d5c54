/*
 * Keeps one feature report's state. A SetFeature whose report id and length match, and whose
 * checksum passes, is answered into a copy of the status report. That copy replaces status_ and
 * starts the configured busy polls. Each GetFeature returns the status, with bit 7 of byte 1 set
 * while a busy poll is taken, and is then sealed.
 */
#include "os/sim/devices/feature_device.h"

#include <cstring>

namespace px::sim {

// Both bounds are inclusive, so XorOf(r, 1, 3) is r[1]^r[2]^r[3]; when first > last the result is
// 0.
uint8_t XorOf(const uint8_t* report, int first, int last) {
  uint8_t value = 0;
  for (int i = first; i <= last; ++i) value ^= report[i];
  return value;
}

FeatureDevice::FeatureDevice(Text path, Text container, uint8_t report_id, uint32_t length)
    : VirtualDevice(std::move(path), std::move(container)), report_id_(report_id), length_(length), status_(length) {
  status_[0] = report_id;
}

void FeatureDevice::SetBusyAfterCommand(int polls) {
  std::lock_guard<std::mutex> hold(lock());
  busy_after_command_ = polls;
}

int FeatureDevice::BadChecksums() {
  std::lock_guard<std::mutex> hold(lock());
  return bad_checksums_;
}

bool FeatureDevice::ChecksumValid(const uint8_t*) const { return true; }

void FeatureDevice::Seal(uint8_t*) const {}

bool FeatureDevice::FirmwareGetFeature(uint8_t* report, uint32_t length) {
  if (report[0] != report_id_ || length != length_) return false;
  std::memcpy(report, status_.data(), length_);
  // The busy bit is set before Seal, so a family checksum covers it.
  if (TakeBusyPoll()) report[1] |= 0x80;
  Seal(report);
  return true;
}

bool FeatureDevice::FirmwareSetFeature(const uint8_t* report, uint32_t length) {
  if (report[0] != report_id_ || length != length_) return false;
  if (!ChecksumValid(report)) {
    ++bad_checksums_;
    return true;  // the firmware ignores the command; the host sees no answer change
  }
  // Answer works on a copy, so status_ changes only after byte 0 is forced back to report_id_,
  // even when Answer clears or echoes the whole report.
  std::vector<uint8_t> reply = status_;
  Answer(report, reply.data());
  reply[0] = report_id_;
  status_ = std::move(reply);
  // Busy polls are counted from this command on.
  SetBusyPolls(busy_after_command_);
  return true;
}

}  // namespace px::sim
