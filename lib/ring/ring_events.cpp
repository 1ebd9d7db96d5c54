/*
 * Carries out the ring's events: a pick hides the ring and, unless the host stored a menu
 * callback, runs the slot's action on a detached thread. Hover and hide set the wheel mode, and
 * custom-key and choice events post messages to the host window. A custom-key message carries a
 * heap copy of the item, which stays in a locked set until PX_FreeMenuItemCopy frees it.
 */
#include "ring/ring_events.h"

#include <memory>
#include <mutex>
#include <set>

#include "actions/action_state.h"
#include "actions/ring_control.h"
#include "core/settings.h"
#include "ring/ring_menu.h"
#include "ring/ring_model.h"

namespace px::ring {
namespace {

constexpr int kListLength = 256;

struct HandedOut {
  std::mutex lock;
  std::set<PX_MENU_BUTTON_DATA*> copies;
};

HandedOut& Copies() {
  static HandedOut* handed_out = new HandedOut;  // never destroyed: hosts free copies until they end
  return *handed_out;
}

os::WindowId HostWindow() { return reinterpret_cast<os::WindowId>(core::Settings().app_window.load()); }

void SetWheelMode(int32_t mode) { actions::Modes().wheel_mode.store(mode); }

}  // namespace

void RingHandler::OnRingEvent(int event, const PX_MENU_BUTTON_DATA& item, int number) {
  // When a host callback is stored, the ring still hides itself and posts its messages, but it
  // leaves running actions and the wheel mode to the host.
  const bool host_runs_ring = MenuCallback() != nullptr;
  switch (event) {
    case kPicked:
      if (actions::RingControl* ring = actions::RingMenuControl()) ring->Hide();
      if (!host_runs_ring && item.define.type != 0) RunPicked(item.define);
      return;
    case kHoverChanged:
      // A wheel-mode item's first press code is the mode. Hovering one whose press[0] is 3 stores
      // 3, and any other item stores 0.
      if (!host_runs_ring) SetWheelMode(item.define.type == kTypeWheelMode ? item.define.press[0] : 0);
      return;
    case kHidden:
      if (!host_runs_ring) SetWheelMode(0);
      return;
    case kCustomKeyPicked:
      return PostCustomKey(item, number);
    case kChoiceChanged:
      if (HostWindow() != 0) os_.desktop->PostMessage(HostWindow(), kChoiceChangedMessage, 0, 0);
      return;
  }
}

void RingHandler::RunPicked(const PX_FUNCTION_DEF& action) {
  os::Clock* clock = os_.clock;
  // The clock pointer and the action are captured by value because the thread outlives this call
  // and the item it came from.
  threads_.StartDetached("ring action", [clock, action] {
    clock->SleepMs(action.type == kTypeScreenTool ? kScreenToolDelayMs : kActionDelayMs);
    PX_ExecuteAction(action.type, action.press, kListLength, 1, action.url);
    PX_ExecuteAction(action.type, action.release, kListLength, 0, action.url);
  });
}

void RingHandler::PostCustomKey(const PX_MENU_BUTTON_DATA& item, int slot) {
  const os::WindowId host = HostWindow();
  if (host == 0) return;
  auto copy = std::make_unique<PX_MENU_BUTTON_DATA>(item);
  HandedOut& handed_out = Copies();
  std::lock_guard<std::mutex> hold(handed_out.lock);
  // The lock is held across the post so that a host freeing the copy as soon as the message
  // arrives waits until the copy is in the set. If the post fails, the unique_ptr deletes the
  // copy.
  if (!os_.desktop->PostMessage(host, kCustomKeyMessage, reinterpret_cast<uintptr_t>(copy.get()), slot)) return;
  handed_out.copies.insert(copy.release());  // the host's now, freed through the library
}

bool FreeHandedOutCopy(PX_MENU_BUTTON_DATA* copy) {
  HandedOut& handed_out = Copies();
  std::lock_guard<std::mutex> hold(handed_out.lock);
  // Erase finds nothing for a pointer never handed out or already freed, so such a call frees
  // nothing.
  if (handed_out.copies.erase(copy) == 0) return false;
  delete copy;
  return true;
}

}  // namespace px::ring

extern "C" PXLIB_API int PX_FreeMenuItemCopy(PX_MENU_BUTTON_DATA* copy) {
  return px::ring::FreeHandedOutCopy(copy) ? 1 : 0;
}
