/*
 * Simulates the magnification library for tests: SetPresent decides availability, AttachLens fills
 * a single lens slot, ShowLens records where and how it is shown, and Lens lets a test inspect the
 * slot. One mutex guards the state.
 */
#include "os/sim/sim_magnification.h"

namespace px::sim {

// The simulated controls' ids, far from the simulated windows'.
constexpr os::WindowId kFirstControl = 0x7000'0000;

bool SimMagnification::Available() {
  std::lock_guard<std::mutex> hold(lock_);
  return present_;
}

os::WindowId SimMagnification::AttachLens(os::WindowId host, int side) {
  std::lock_guard<std::mutex> hold(lock_);
  // When missing, attaching fails with 0 and the previous lens stays.
  if (!present_) return 0;
  // Each attach replaces the earlier lens, so `shown` starts false again.
  lens_ = SimLens{};
  lens_.host = host;
  // Control ids derive from the host, e.g. host 0x105 gives 0x7000'0105.
  lens_.control = kFirstControl + host;
  lens_.side = side;
  return lens_.control;
}

bool SimMagnification::ShowLens(os::WindowId host, os::WindowId control, const os::Rect& area,
                                const os::Rect& source, float scale_x, float scale_y) {
  std::lock_guard<std::mutex> hold(lock_);
  // The zero check rejects calls made before any attach, where the default lens has host 0 and
  // control 0.
  if (host != lens_.host || control != lens_.control || control == 0) return false;
  lens_.shown = true;
  lens_.area = area;
  lens_.source = source;
  lens_.scale_x = scale_x;
  lens_.scale_y = scale_y;
  return true;
}

void SimMagnification::SetPresent(bool present) {
  std::lock_guard<std::mutex> hold(lock_);
  present_ = present;
}

SimLens SimMagnification::Lens() {
  std::lock_guard<std::mutex> hold(lock_);
  return lens_;
}

void SimMagnification::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  present_ = false;
  lens_ = SimLens{};
}

// Never destroyed, like the simulated platform.
SimMagnification& Magnification() {
  static SimMagnification* magnification = new SimMagnification;
  return *magnification;
}

}  // namespace px::sim

namespace px::os {

// The port hands out the same never-destroyed simulated instance every time.
MagnificationPort& Magnification() { return sim::Magnification(); }

}  // namespace px::os
