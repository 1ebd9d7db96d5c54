// The Muchip and Nordic receivers: output report 1 answered by input report 1, for
// the queries of devices/families/muchip/muchip_frames.h: the greeting, the status query
// (a Muchip receiver marks itself in bytes 5 to 7) and the revision query. The pairing
// command is taken without an answer; other commands get none either.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "devices/families/muchip/muchip_frames.h"
#include "os/sim/devices/virtual_devices.h"

namespace px::sim {
namespace {

namespace muchip = devices::muchip;

}  // namespace

VirtualMuchip::VirtualMuchip(Text path, Text container, bool nordic, uint16_t version, uint8_t fw_version,
                             uint16_t report_length)
    : VirtualDevice(std::move(path), std::move(container)), nordic_(nordic), version_(version),
      fw_version_(fw_version), report_length_(std::max<uint16_t>(report_length, muchip::kReportLength)) {}

void VirtualMuchip::DropAnswers(int count) {
  std::lock_guard<std::mutex> hold(lock());
  drop_ = count;
}

void VirtualMuchip::SetStatus(uint8_t status, uint16_t version) {
  std::lock_guard<std::mutex> hold(lock());
  status_ = status;
  version_ = version;
}

int VirtualMuchip::Pairings() {
  std::lock_guard<std::mutex> hold(lock());
  return pairings_;
}

os::HidCaps VirtualMuchip::FirmwareCaps() const { return {0xFF12, 1, report_length_, report_length_, 0}; }

bool VirtualMuchip::FirmwareWrite(const uint8_t* buffer, uint32_t count) {
  if (count < 4 || buffer[0] != muchip::kReportId) return false;
  if (std::memcmp(buffer + 1, muchip::kPairing, sizeof(muchip::kPairing)) == 0) {
    ++pairings_;
    return true;
  }
  if (drop_ > 0) {
    --drop_;
    return true;
  }
  std::vector<uint8_t> reply(report_length_, 0);
  reply[0] = muchip::kReportId;
  reply[1] = buffer[1];
  switch (buffer[1]) {
    case muchip::kGreeting:
      reply[1] = 1;
      break;
    case muchip::kStatusQuery:
      reply[2] = status_;
      reply[3] = static_cast<uint8_t>(version_ >> 8);
      reply[4] = static_cast<uint8_t>(version_);
      if (nordic_) {
        reply[5] = 0x07;
      } else {
        std::copy(std::begin(muchip::kMuchipMark), std::end(muchip::kMuchipMark), reply.begin() + 5);
      }
      break;
    case muchip::kRevisionQuery:
      reply[4] = fw_version_;
      break;
    default:
      return true;  // not a command of this firmware: no answer
  }
  replies_.push_back(std::move(reply));
  return true;
}

bool VirtualMuchip::FirmwareRead(uint8_t* buffer, uint32_t count) {
  if (replies_.empty()) return false;
  std::fill(buffer, buffer + count, 0);
  std::copy(replies_.front().begin(), replies_.front().begin() + std::min<size_t>(count, replies_.front().size()),
            buffer);
  replies_.pop_front();
  return true;
}

}  // namespace px::sim
