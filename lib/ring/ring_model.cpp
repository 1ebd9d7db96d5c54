/*
 * Holds the ring window's rules as plain state: each call changes the state and returns Effects
 * telling the window what to do. The window must call Step once for every posted kStepRequest,
 * since PostStep sends no new request while one is pending. PickerClosed must be called when the
 * picker closes so that LeftDown can ignore the clicks that closed it.
 */
#include "ring/ring_model.h"

#include <algorithm>

namespace px::ring {

void Effects::Report(int event, int slot) {
  // Events past the third are dropped.
  if (event_count < kMaxEvents) events[event_count++] = Event{event, slot};
}

bool RingModel::SelectVariant(int variant) {
  // The pass-through is part of what a variant selects: variant 1 after variant 2 has
  // the same layout but must catch clicks outside the ring again.
  const Layout layout = variant > 1 ? Layout::kCircles : static_cast<Layout>(variant == 1 ? 1 : 0);
  // A negative variant gives sectors without pass-through, the same as variant 0.
  const bool pass_through = variant > 1;
  // False tells the caller nothing changed, so nothing needs redrawing.
  if (layout == layout_ && pass_through == pass_through_) return false;
  layout_ = layout;
  pass_through_ = pass_through;
  return true;
}

int RingModel::HitAt(os::Point point) const {
  HitState state;
  state.size = size_;
  state.scale = scale_;
  state.animating = Animating();
  state.show_mode = show_mode_;
  state.layout = layout_;
  return RingHitTest(state, point.x - centre_.x, point.y - centre_.y);
}

void RingModel::PostStep(Effects* effects) {
  if (step_posted_) return;  // one step in flight: the animation advances once per message
  step_posted_ = true;
  effects->post_step = true;
}

void RingModel::StartLabelFadeOut(Effects* effects) {
  // A visible label fades out by steps; an invisible one is cleared at once.
  if (label_alpha_ > 0) {
    label_animation_ = -1;
    PostStep(effects);
  } else {
    label_slot_ = 0;
    label_animation_ = 0;
  }
}

Effects RingModel::Show(int show_mode, int size, os::Point centre) {
  Effects effects;
  hovered_ = kNoHit;
  label_slot_ = 0;
  label_alpha_ = 0;
  label_animation_ = 0;
  effects.stop_dwell = true;
  show_mode_ = show_mode;
  size_ = size;
  centre_ = centre;
  visible_ = true;
  // Opening from scale 0.02 takes four steps: 0.27, 0.52, 0.77, then 1.0 after the clamp.
  if (show_mode == 1) {
    scale_ = kStartScale;
    animation_ = 1;
    PostStep(&effects);
  } else {
    scale_ = 1;
    animation_ = 0;
  }
  effects.redraw = true;
  effects.Report(kHoverChanged, 0);
  return effects;
}

Effects RingModel::Hide() {
  Effects effects;
  // A hidden or already closing ring gives no effects and no events.
  if (!visible_ || animation_ == -1) return effects;
  effects.stop_dwell = true;
  // A ring still larger than 0.1 shrinks by steps; a smaller or unanimated one hides at once.
  if (show_mode_ == 1 && scale_ > 0.1) {
    animation_ = -1;
    PostStep(&effects);
  } else {
    animation_ = 0;
    visible_ = false;
    effects.hide_window = true;
    effects.Report(kHidden, 0);
  }
  effects.Report(kHoverChanged, 0);
  return effects;
}

Effects RingModel::Step() {
  Effects effects;
  // The flag is cleared first so a PostStep later in this call can request the next step.
  step_posted_ = false;
  if (!visible_) return effects;
  bool changed = false;
  if (animation_ == 1) {
    scale_ = std::min(1.0, scale_ + kScaleStep);
    if (scale_ >= 1) animation_ = 0;
    changed = true;
  } else if (animation_ == -1) {
    scale_ -= kScaleStep;
    // Closing from 1 reaches 0 on the fourth step and hides. The scale is then left at 0.001
    // rather than 0.
    if (scale_ <= 0) {
      scale_ = kHiddenScale;
      animation_ = 0;
      visible_ = false;
      label_slot_ = 0;
      label_alpha_ = 0;
      label_animation_ = 0;
      effects.hide_window = true;
      effects.Report(kHidden, 0);
      return effects;
    }
    changed = true;
  }
  if (label_animation_ != 0) {
    // A fade-in goes 0.3, 0.6, 0.9, then 1.0 after the clamp. The exact ends 0 and 1 stop the
    // fade.
    label_alpha_ = std::clamp(label_alpha_ + label_animation_ * kLabelStep, 0.0, 1.0);
    if (label_alpha_ == 1.0 || label_alpha_ == 0.0) label_animation_ = 0;
    if (label_alpha_ == 0.0) label_slot_ = 0;
    changed = true;
  }
  if (!changed) return effects;
  // When the opening finishes with the cursor already on a slot, the dwell timer starts for its
  // label.
  if (scale_ >= 1 && hovered_ >= 1 && hovered_ <= kOuterSlots) effects.start_dwell = true;
  effects.redraw = true;
  if (animation_ != 0 || label_animation_ != 0) PostStep(&effects);
  return effects;
}

Effects RingModel::DwellFired() {
  Effects effects;
  effects.stop_dwell = true;
  // The dwell does nothing while the ring moves or when the cursor rests on the centre or on
  // nothing.
  if (!visible_ || Animating() || hovered_ < 1 || hovered_ > kOuterSlots) return effects;
  // A label already showing or fading in for this slot is left as it is.
  if (label_slot_ == hovered_ && label_animation_ != -1 && label_alpha_ > 0) return effects;
  label_slot_ = hovered_;
  label_animation_ = 1;
  PostStep(&effects);
  return effects;
}

Effects RingModel::PointerMoved(os::Point point, bool locked) {
  Effects effects;
  if (locked || !visible_) return effects;
  const int hit = HitAt(point);
  if (hit != hovered_) {
    hovered_ = hit;
    effects.stop_dwell = true;
    StartLabelFadeOut(&effects);
    if (!Animating()) effects.redraw = true;
    // Resting on the new slot shows its name, whether or not a label was fading.
    if (scale_ >= 1 && !Animating() && hit >= 1 && hit <= kOuterSlots) effects.start_dwell = true;
  }
  // Once fully open, every move reports the hover, even when the slot is unchanged; the centre and
  // misses report 0.
  if (scale_ >= 1) effects.Report(kHoverChanged, EventSlot(hit));
  return effects;
}

int RingModel::PickerSlot(os::Point point, bool locked) const {
  // The centre and misses open no picker.
  if (locked || !visible_) return 0;
  const int hit = HitAt(point);
  return hit >= 1 && hit <= kOuterSlots ? hit : 0;
}

void RingModel::PickerClosed(uint64_t now_ms) {
  picker_closed_ = true;
  picker_closed_at_ = now_ms;
}

}  // namespace px::ring
