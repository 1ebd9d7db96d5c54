// The ring menu's data: the item list the host gives, the ten slots, the user's
// choices, the custom-key position and the lock flag. Guarded by one lock, so the
// host's thread and the ring's own thread may use it at the same time.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "pxlib.h"

namespace px::ring {

constexpr int kSlots = 10;
// Only the first this-many items with a default position are placed on the ring.
constexpr int kDefaultRingCandidates = 10;

// Action codes with a meaning of their own on the ring.
constexpr uint8_t kTypeCustomKey = 254;
constexpr uint8_t kTypeApplication = 41;

bool SameAction(const PX_FUNCTION_DEF& a, const PX_FUNCTION_DEF& b);

class RingMenu {
 public:
  // Replaces the item list, clears the choices and lays out the default ring.
  void SetItems(const PX_MENU_BUTTON_DATA* items, int count);
  // Puts `item` on `slot` (0 to 9; others change nothing) and records the choice.
  // False for a slot outside the ring.
  bool SetItem(int slot, const PX_MENU_BUTTON_DATA& item);

  // The picker's choice: `item`, at position `index` of the item list, on `slot`.
  bool Choose(int slot, uint32_t index, const PX_MENU_BUTTON_DATA& item);
  // A program the user added: appended to the list, chosen for `slot` with the list's
  // length before the append.
  bool AppendAndChoose(int slot, const PX_MENU_BUTTON_DATA& item);
  // Appends the programs unless the list holds an application item already.
  void MergeApplications(const std::vector<PX_MENU_BUTTON_DATA>& programs);
  // Applies `complete` to every slot that holds an application item with a path.
  template <typename Complete>
  void CompleteApplicationSlots(Complete complete);

  // The choices in slot order, copied under the lock.
  std::vector<std::pair<int, PX_MENU_USER_DATA>> Choices() const;
  PX_MENU_BUTTON_DATA Slot(int slot) const;
  std::array<PX_MENU_BUTTON_DATA, kSlots> AllSlots() const;
  std::vector<PX_MENU_BUTTON_DATA> Items() const;
  uint32_t CustomKeyPosition() const;

  void SetLocked(bool locked) { locked_.store(locked); }
  bool Locked() const { return locked_.load(); }

  // Back to the state at load: no items, empty slots, no choices.
  void Reset();

 private:
  void PlaceDefaultRing();
  uint32_t PositionOf(const PX_FUNCTION_DEF& define) const;

  mutable std::mutex lock_;
  std::vector<PX_MENU_BUTTON_DATA> items_;
  std::array<PX_MENU_BUTTON_DATA, kSlots> slots_{};
  std::map<int, PX_MENU_USER_DATA> choices_;
  uint32_t custom_key_position_ = 0;
  std::atomic<bool> locked_{false};
};

template <typename Complete>
void RingMenu::CompleteApplicationSlots(Complete complete) {
  std::lock_guard<std::mutex> hold(lock_);
  for (PX_MENU_BUTTON_DATA& slot : slots_) {
    if (slot.define.type == kTypeApplication && slot.define.url[0] != 0) complete(slot);
  }
}

RingMenu& Ring();

// The host's menu callback; while one is stored the ring does not run picked slots.
PX_MENU_CALLBACK MenuCallback();

}  // namespace px::ring
