// The library's ring handler: what the ring's events do. Called on the ring's thread.
//
//   0 a slot was picked        hide the ring; without a host menu callback run the slot's
//                              action on a thread of its own, once the ring is gone
//   1 hovered slot changed     without a host menu callback: the wheel mode of a slot
//                              with a wheel-mode action (code 15), else none
//   2 the ring was hidden      without a host menu callback: no wheel mode
//   3 custom key picked        the host window gets 33968 with a copy of the item
//   4 a slot's choice changed  the host window gets 33969
#pragma once

#include <cstdint>

#include "os/platform.h"
#include "os/threads.h"
#include "pxlib.h"

namespace px::ring {

constexpr uint32_t kCustomKeyMessage = 33968;
constexpr uint32_t kChoiceChangedMessage = 33969;
constexpr uint8_t kTypeWheelMode = 15;
constexpr uint8_t kTypeScreenTool = 37;  // waits longer: the ring must be off the screen
constexpr uint32_t kActionDelayMs = 100;
constexpr uint32_t kScreenToolDelayMs = 200;

class RingEventSink {
 public:
  virtual ~RingEventSink() = default;
  virtual void OnRingEvent(int event, const PX_MENU_BUTTON_DATA& item, int number) = 0;
};

class RingHandler : public RingEventSink {
 public:
  RingHandler(os::Platform& os, os::ThreadPort& threads) : os_(os), threads_(threads) {}
  void OnRingEvent(int event, const PX_MENU_BUTTON_DATA& item, int number) override;

 private:
  void RunPicked(const PX_FUNCTION_DEF& action);
  void PostCustomKey(const PX_MENU_BUTTON_DATA& item, int slot);

  os::Platform& os_;
  os::ThreadPort& threads_;
};

// Frees a copy that message 33968 handed out; false (and nothing freed) for any other
// pointer, so no sender of a forged message can make the host free what it points to.
bool FreeHandedOutCopy(PX_MENU_BUTTON_DATA* copy);

}  // namespace px::ring
