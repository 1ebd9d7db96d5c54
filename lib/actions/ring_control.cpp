/*
 * Keeps the running ring behind an atomic pointer and turns action code 34 into calls on it.
 */
#include "actions/ring_control.h"

#include <atomic>

namespace px::actions {
namespace {
std::atomic<RingControl*> g_ring{nullptr};
constexpr int kAnimated = 1;
}  // namespace

void SetRingControl(RingControl* ring) { g_ring.store(ring); }

RingControl* RingMenuControl() { return g_ring.load(); }

void RunRingAction(const ActionCall& call) {
  RingControl* ring = RingMenuControl();
  if (ring == nullptr || !call.pressed) return;
  // With p[1] zero the action toggles, so a showing ring hides; otherwise variant p[0] is selected
  // and the ring shows animated.
  if (call.p[1] == 0 && ring->Showing()) return ring->Hide();
  ring->SelectVariant(call.p[0]);
  ring->Show(kAnimated);
}

void HideShowingRing() {
  RingControl* ring = RingMenuControl();
  if (ring != nullptr && ring->Showing()) ring->Hide();
}

}  // namespace px::actions
