/*
 * Keeps the single ring menu and the C entry points the host calls to set items, set one slot,
 * read back choices, store a callback and lock the ring. SetItems copies the host's array and lays
 * out the default ring from each item's default_ring position. PX_SetMenuItems then merges the
 * catalogue's programs and completes application slots. Choices recorded by SetItem, Choose and
 * AppendAndChoose are what PX_GetMenuItems reports, keyed by slot.
 */
#include "ring/ring_menu.h"

#include "actions/ring_control.h"
#include "ring/app_catalogue.h"

#include <algorithm>
#include <cstring>

namespace px::ring {
namespace {

// Atomic because the host's thread stores it while the ring's thread reads it.
std::atomic<PX_MENU_CALLBACK> menu_callback{nullptr};

}  // namespace

bool SameAction(const PX_FUNCTION_DEF& a, const PX_FUNCTION_DEF& b) {
  // The whole arrays are compared byte by byte, so bytes after a string's terminator count too.
  return a.type == b.type && std::memcmp(a.press, b.press, sizeof(a.press)) == 0 &&
         std::memcmp(a.release, b.release, sizeof(a.release)) == 0 && std::memcmp(a.url, b.url, sizeof(a.url)) == 0;
}

void RingMenu::SetItems(const PX_MENU_BUTTON_DATA* items, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  // A null array or a negative count gives an empty list. For example, a count of -3 copies
  // nothing.
  items_.assign(items, items + (items == nullptr ? 0 : std::max(count, 0)));
  choices_.clear();
  PlaceDefaultRing();
}

void RingMenu::PlaceDefaultRing() {
  slots_.fill(PX_MENU_BUTTON_DATA{});
  bool centre_taken = false;
  std::vector<const PX_MENU_BUTTON_DATA*> outer;
  int candidates = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const PX_MENU_BUTTON_DATA& item = items_[i];
    // With several custom-key items, the last one's position is kept.
    if (item.define.type == kTypeCustomKey) custom_key_position_ = static_cast<uint32_t>(i);
    // Every item with a positive position counts toward the ten candidates, even one that ends up
    // on no slot, such as a second centre item.
    if (item.default_ring <= 0 || candidates == kDefaultRingCandidates) continue;
    ++candidates;
    // Only the first centre item is placed; later ones with position 1 are dropped.
    if (item.default_ring == 1 && !centre_taken) {
      slots_[0] = item;
      centre_taken = true;
    } else if (item.default_ring > 1) {
      outer.push_back(&item);
    }
  }
  // Slots are filled in sorted order, not at the item's position number. Items at positions 5 and
  // 3 land on slots 1 and 2 respectively. The stable sort keeps list order among equal positions.
  std::stable_sort(outer.begin(), outer.end(), [](const PX_MENU_BUTTON_DATA* a, const PX_MENU_BUTTON_DATA* b) {
    return a->default_ring < b->default_ring;
  });
  // At most nine outer items fit, on slots 1 to 9; the rest are left off.
  for (size_t i = 0; i < outer.size() && i + 1 < slots_.size(); ++i) slots_[i + 1] = *outer[i];
}

uint32_t RingMenu::PositionOf(const PX_FUNCTION_DEF& define) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (SameAction(items_[i].define, define)) return static_cast<uint32_t>(i);
  }
  // An action not in the list is recorded at the custom-key position, which is 0 when the list has
  // no custom-key item.
  return custom_key_position_;
}

bool RingMenu::SetItem(int slot, const PX_MENU_BUTTON_DATA& item) {
  if (slot < 0 || slot >= kSlots) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // A later choice for the same slot replaces the earlier one.
  choices_[slot] = PX_MENU_USER_DATA{PositionOf(item.define), item.define};
  slots_[slot] = item;
  return true;
}

bool RingMenu::Choose(int slot, uint32_t index, const PX_MENU_BUTTON_DATA& item) {
  if (slot < 0 || slot >= kSlots) return false;
  std::lock_guard<std::mutex> hold(lock_);
  choices_[slot] = PX_MENU_USER_DATA{index, item.define};
  slots_[slot] = item;
  return true;
}

bool RingMenu::AppendAndChoose(int slot, const PX_MENU_BUTTON_DATA& item) {
  if (slot < 0 || slot >= kSlots) return false;
  std::lock_guard<std::mutex> hold(lock_);
  // The size taken before the push is exactly the index the appended item gets.
  choices_[slot] = PX_MENU_USER_DATA{static_cast<uint32_t>(items_.size()), item.define};
  items_.push_back(item);
  slots_[slot] = item;
  return true;
}

void RingMenu::MergeApplications(const std::vector<PX_MENU_BUTTON_DATA>& programs) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const PX_MENU_BUTTON_DATA& item : items_) {
    // Any application item already present means the programs are not appended, so repeated merges
    // add no duplicates.
    if (item.define.type == kTypeApplication) return;
  }
  items_.insert(items_.end(), programs.begin(), programs.end());
}

std::vector<std::pair<int, PX_MENU_USER_DATA>> RingMenu::Choices() const {
  std::lock_guard<std::mutex> hold(lock_);
  // The map iterates in ascending slot order.
  return {choices_.begin(), choices_.end()};
}

PX_MENU_BUTTON_DATA RingMenu::Slot(int slot) const {
  std::lock_guard<std::mutex> hold(lock_);
  // A slot outside 0 to 9 yields an empty item.
  return slot >= 0 && slot < kSlots ? slots_[slot] : PX_MENU_BUTTON_DATA{};
}

std::array<PX_MENU_BUTTON_DATA, kSlots> RingMenu::AllSlots() const {
  std::lock_guard<std::mutex> hold(lock_);
  return slots_;
}

std::vector<PX_MENU_BUTTON_DATA> RingMenu::Items() const {
  std::lock_guard<std::mutex> hold(lock_);
  return items_;
}

uint32_t RingMenu::CustomKeyPosition() const {
  std::lock_guard<std::mutex> hold(lock_);
  return custom_key_position_;
}

void RingMenu::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  items_.clear();
  slots_.fill(PX_MENU_BUTTON_DATA{});
  choices_.clear();
  custom_key_position_ = 0;
  locked_.store(false);
}

RingMenu& Ring() {
  static RingMenu ring;
  return ring;
}

PX_MENU_CALLBACK MenuCallback() { return menu_callback.load(); }

}  // namespace px::ring

using px::ring::Ring;

using px::ring::Catalogue;

// The merge must follow SetItems, because SetItems replaces the whole list and would drop merged
// programs.
extern "C" PXLIB_API void PX_SetMenuItems(const PX_MENU_BUTTON_DATA* items, int count) {
  Ring().SetItems(items, count);
  Catalogue().MergeInto(Ring());
  Ring().CompleteApplicationSlots([](PX_MENU_BUTTON_DATA& slot) { Catalogue().Complete(slot); });
}

extern "C" PXLIB_API void PX_SetMenuItem(int slot, PX_MENU_BUTTON_DATA* item) {
  // The slot is checked before Complete writes into the host's record, so a bad slot leaves that
  // record untouched.
  if (item == nullptr || slot < 0 || slot >= px::ring::kSlots) return;
  Catalogue().Complete(*item);  // the host's record gains the program's icon and name
  Ring().SetItem(slot, *item);
  if (px::actions::RingControl* ring = px::actions::RingMenuControl()) ring->Redraw();
}

extern "C" PXLIB_API int PX_GetMenuItems(PX_MENU_SLOT_CHOICE* choices, int capacity) {
  const auto all = Ring().Choices();
  const int count = static_cast<int>(all.size());
  // At most `capacity` entries are written, but the full count is returned. A null array therefore
  // just asks how many choices exist.
  for (int i = 0; choices != nullptr && i < count && i < capacity; ++i) {
    choices[i].slot = all[i].first;
    choices[i].choice = all[i].second;
  }
  return count;
}

extern "C" PXLIB_API int PX_SetMenuCallback(PX_MENU_CALLBACK callback) {
  // Storing null removes the callback, and the ring runs picked slots again.
  px::ring::menu_callback.store(callback);
  return 0;
}

extern "C" PXLIB_API void PX_LockMenu(int locked) { Ring().SetLocked(locked != 0); }
