// Removal notifications against the probes still running when they come. The removal's
// worker takes out only the records listed before its notification, so a probe that
// opened the interface before the device left must not list it after: each probe holds
// the notification count of its start, each removal notes its path with the next
// count, and a device is listed only when its path did not leave since its probe began.
// Departures are kept only while a probe older than them runs.
#pragma once

#include <cstdint>
#include <string_view>

namespace px::devices {

// A probe's time on the interface: from its making to its end. Not copied.
class ProbeInFlight {
 public:
  ProbeInFlight();
  ~ProbeInFlight();
  ProbeInFlight(const ProbeInFlight&) = delete;
  ProbeInFlight& operator=(const ProbeInFlight&) = delete;

  // The count of removal notifications when the probe began.
  uint64_t started() const { return started_; }

 private:
  uint64_t started_ = 0;
};

// Started at no count: its device is never refused for a departure.
constexpr uint64_t kNoProbe = UINT64_MAX;

// Notes that the (lower-case) interface `path` left; returns the unique identifier the
// next listed device will take, so every record listed before the notification has a
// smaller one.
uint32_t NoteDeparture(std::u16string_view path);

// The unique identifier for a device found on `path` by a probe begun at
// `probe_started`, or 0 when the path left since: the device must not be listed. Checked
// and taken in one step, so a departure noted meanwhile either refuses it or counts it
// as listed before.
uint32_t ListingId(std::u16string_view path, uint64_t probe_started);

}  // namespace px::devices
