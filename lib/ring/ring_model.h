// The ring window's state apart from its window: layout and pass-through, the opening
// and closing steps, the hovered slot, the name label's fade and the click rules. Each
// call answers with what the window has to do (report events, set or stop the dwell
// timer, post the next step, redraw, hide), so the rules are tested without a window.
#pragma once

#include <cstdint>

#include "os/window.h"
#include "ring/ring_geometry.h"

namespace px::ring {

// The private step message of the opening and closing animation.
constexpr uint32_t kStepRequest = 1124;
// The name label shows after the cursor rested this long on a slot.
constexpr uint32_t kDwellTimer = 102;
constexpr uint32_t kDwellMs = 400;
// Left clicks this soon after the picker closed are the picker's own.
constexpr uint64_t kAfterPickerMs = 200;

constexpr double kStartScale = 0.02;
constexpr double kScaleStep = 0.25;
constexpr double kHiddenScale = 0.001;
constexpr double kLabelStep = 0.3;

// Ring events as the library's ring handler takes them.
enum RingEvent : int { kPicked = 0, kHoverChanged = 1, kHidden = 2, kCustomKeyPicked = 3, kChoiceChanged = 4 };

struct Effects {
  static constexpr int kMaxEvents = 3;
  struct Event {
    int event = 0;
    int slot = 0;  // 0 the centre, 1 to 9 a ring slot
  };
  Event events[kMaxEvents];
  int event_count = 0;
  bool redraw = false;
  bool post_step = false;
  bool hide_window = false;
  bool start_dwell = false;
  bool stop_dwell = false;

  void Report(int event, int slot);
};

// What a left press does.
enum class Click { kIgnored, kPick, kHide };

class RingModel {
 public:
  // Variant v: 0 sectors, 1 circles, above 1 circles with pass-through. True when the
  // layout or the pass-through changed.
  bool SelectVariant(int variant);

  // Opens the ring of size `size` at `centre` (window coordinates), animated when
  // `show_mode` is 1.
  Effects Show(int show_mode, int size, os::Point centre);
  Effects Hide();
  Effects Step();
  Effects DwellFired();
  // The cursor at `point` (window coordinates).
  Effects PointerMoved(os::Point point, bool locked);
  // A left press at `point` at `now_ms`; `no_hit(slot)` tells a slot that does not react.
  template <typename NoHit>
  Click LeftDown(os::Point point, uint64_t now_ms, bool locked, NoHit no_hit, int* slot) const;
  // The ring slot a right press opens the picker for; 0 when it opens none.
  int PickerSlot(os::Point point, bool locked) const;
  void PickerClosed(uint64_t now_ms);

  int HitAt(os::Point point) const;

  // For the painting.
  bool visible() const { return visible_; }
  bool pass_through() const { return pass_through_; }
  Layout layout() const { return layout_; }
  int size() const { return size_; }
  os::Point centre() const { return centre_; }
  double scale() const { return scale_; }
  int hovered() const { return hovered_; }
  int label_slot() const { return label_slot_; }
  double label_alpha() const { return label_alpha_; }
  int animation() const { return animation_; }

 private:
  bool Animating() const { return animation_ != 0; }
  void PostStep(Effects* effects);
  void StartLabelFadeOut(Effects* effects);
  static int EventSlot(int hit) { return hit >= 1 && hit <= kOuterSlots ? hit : 0; }

  Layout layout_ = Layout::kSectors;
  bool pass_through_ = false;
  int show_mode_ = 0;
  int size_ = 0;
  os::Point centre_;
  bool visible_ = false;
  double scale_ = 1;
  int animation_ = 0;  // 1 opening, -1 closing
  bool step_posted_ = false;
  int hovered_ = kNoHit;
  int label_slot_ = 0;
  double label_alpha_ = 0;
  int label_animation_ = 0;
  bool picker_closed_ = false;
  uint64_t picker_closed_at_ = 0;
};

template <typename NoHit>
Click RingModel::LeftDown(os::Point point, uint64_t now_ms, bool locked, NoHit no_hit, int* slot) const {
  if (locked || !visible_) return Click::kIgnored;
  if (picker_closed_ && now_ms - picker_closed_at_ <= kAfterPickerMs) return Click::kIgnored;
  const int hit = HitAt(point);
  if (hit >= 1 && hit <= kOuterSlots) {
    if (no_hit(hit)) return Click::kIgnored;
    *slot = hit;
    return Click::kPick;
  }
  if (hit == kCentreHit) return Click::kHide;
  return pass_through_ ? Click::kIgnored : Click::kHide;
}

}  // namespace px::ring
