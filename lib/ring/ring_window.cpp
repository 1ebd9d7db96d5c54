/*
 * Drives the ring menu's window from its own thread. The public calls may run on any thread; they
 * only set the atomic showing_ flag and post requests. On the ring's thread, the request, timer,
 * paint and pointer handlers feed RingModel and pass the Effects it returns to Apply. Apply stops
 * or starts the dwell timer, hides or repaints, chains animation steps and reports events. Present
 * paints the ring picture at the model's size, then the frame covering area_ from it, and shows
 * that frame as a layered window.
 */
#include "ring/ring_window.h"

#include <utility>


namespace px::ring {
namespace {

constexpr uint8_t kOpaque = 255;
constexpr int kFirstVariant = 1;

// The ring's size comes from the primary monitor's width, whichever monitor the cursor is on; the
// given monitor is used only when none is marked primary.
int PrimaryWidth(os::WindowPort& windows, const os::Monitor& fallback) {
  for (const os::Monitor& monitor : windows.Monitors()) {
    if (monitor.primary) return monitor.area.width();
  }
  return fallback.area.width();
}

// Every painting clears the whole picture first: one of the same size is kept as it is.
bool Resize(os::PixelImage& picture, int width, int height) {
  // A non-positive size leaves the picture untouched and returns false, and Present then skips
  // painting into it.
  if (width <= 0 || height <= 0) return false;
  if (picture.width == width && picture.height == height) return true;
  picture.width = width;
  picture.height = height;
  // The pixel count is computed in size_t: 1920 x 1080 gives 2073600 zeroed pixels.
  picture.pixels.assign(static_cast<size_t>(width) * height, 0);
  return true;
}

}  // namespace

RingWindow::RingWindow(os::Platform& os, os::ThreadPort& threads, RingMenu& menu, RingEventSink& events)
    : os_(os), menu_(menu), events_(events), thread_(os, threads, "ring menu", this, {[this] { Begin(); }, [this] { Ended(); }}) {}

os::WindowOptions RingWindow::Options() {
  os::WindowOptions options = core::OverlayOptions(os::WindowRole::kRingMenu, u"GlassWindow");
  options.catches_mouse = true;
  return options;
}

bool RingWindow::Start() {
  if (thread_.Start(Options())) return true;
  // On failure, Stop ends whatever the thread got as far as starting.
  Stop();
  return false;
}

void RingWindow::StartOnDemand() { thread_.StartOnDemand(Options()); }

void RingWindow::Stop() { thread_.Stop(); }

void RingWindow::Begin() {
  model_ = RingModel();
  // The model is reset and given variant 1 each time the thread starts, so a first Show always has
  // a variant.
  model_.SelectVariant(kFirstVariant);
}

void RingWindow::Ended() { showing_.store(false); }

bool RingWindow::Post(uint32_t code, intptr_t value) {
  os::WindowRequest request;
  request.code = code;
  request.value = value;
  return thread_.Post(std::move(request));
}

void RingWindow::SelectVariant(int variant) {
  // Ensure starts the thread on demand; when it cannot, the variant is dropped.
  if (thread_.Ensure()) Post(kVariant, variant);
}

void RingWindow::Show(int show_mode) {
  // The flag is set before posting so that Showing() answers true at once on other threads; it is
  // cleared again if the thread cannot run or the request is not queued.
  showing_.store(true);
  if (!thread_.Ensure() || !Post(kShow, show_mode)) showing_.store(false);
}

void RingWindow::Hide() {
  // The flag is cleared at once, whether or not the request is queued.
  showing_.store(false);
  Post(kHide);
}

void RingWindow::Redraw() { Post(kRedraw); }

void RingWindow::OnRequest(const os::WindowRequest& request) {
  switch (request.code) {
    case kShow:
      return ShowAtCursor(static_cast<int>(request.value));
    case kHide:
      return Apply(model_.Hide());
    case kVariant:
      // The request repaints only when the model takes the variant and the ring is on screen; the
      // hover is refreshed first so the painted highlight matches the new layout.
      if (!model_.SelectVariant(static_cast<int>(request.value)) || !model_.visible()) return;
      RefreshHover();
      return Present();
    case kRedraw:
      if (model_.visible()) Present();
      return;
    case kStep:
      // Each step may ask for another through Effects::post_step, which posts kStep again and so
      // chains the animation through the queue.
      return Apply(model_.Step());
  }
}

void RingWindow::OnTimer(uint32_t timer) {
  if (timer == kDwellTimer) Apply(model_.DwellFired());
}

void RingWindow::OnPaint() {
  if (model_.visible()) Present();
}

void RingWindow::OnPointer(const os::PointerEvent& event) {
  if (event.action == os::PointerAction::kMove) {
    // Moves are passed on while the menu is locked as well; the model gets the lock state and
    // decides.
    return Apply(model_.PointerMoved(InWindow(event.point), menu_.Locked()));
  }
  if (event.action != os::PointerAction::kDown) return;
  if (event.button == os::PointerButton::kLeft) return LeftDown(event.point);
  if (event.button == os::PointerButton::kRight) return RightDown(event.point);
}

void RingWindow::ShowAtCursor(int show_mode) {
  // Any lock left by a picker is lifted before the ring shows again.
  menu_.SetLocked(false);
  os::Point cursor;
  // Without a cursor position the ring is placed as if the cursor were at (0, 0).
  if (!os_.desktop->CursorPos(&cursor)) cursor = {};
  os::Monitor monitor;
  if (!os_.windows->MonitorNear(cursor, &monitor)) {
    // Show set the flag optimistically, so it falls back to what the model shows.
    showing_.store(model_.visible());
    return;
  }
  const int size = RingSize(PrimaryWidth(*os_.windows, monitor), true);
  // area_ must be set before InWindow below, which subtracts its left and top: an area whose left
  // edge is at 1920 turns a centre x of 2100 into 180.
  area_ = RingWindowArea(monitor.area);
  const os::Point centre = PlaceRing(monitor.area, cursor, size);
  showing_.store(true);
  Apply(model_.Show(show_mode, size, InWindow(centre)));
}

void RingWindow::LeftDown(os::Point screen) {
  int slot = 0;
  // A slot whose record has no_hit equal to 1 is passed to the model as one a click does not hit.
  auto no_hit = [this](int hit) { return menu_.Slot(hit).no_hit == 1; };
  switch (model_.LeftDown(InWindow(screen), os_.clock->NowMs(), menu_.Locked(), no_hit, &slot)) {
    case Click::kPick:
      return Report(kPicked, slot);
    case Click::kHide:
      showing_.store(false);
      return Apply(model_.Hide());
    case Click::kIgnored:
      return;
  }
}

void RingWindow::RightDown(os::Point screen) {
  // Slot 0 means the click was on no slot the picker can fill.
  const int slot = model_.PickerSlot(InWindow(screen), menu_.Locked());
  if (slot == 0 || picker_ == nullptr) return;
  // The clicked slot is reported as hovered, and the menu stays locked while OpenPicker blocks
  // until the picker closes.
  Report(kHoverChanged, slot);
  menu_.SetLocked(true);
  picker_->OpenPicker(slot, screen, model_.size());
  menu_.SetLocked(false);
  // After the picker the slot may hold a new item and the cursor may be elsewhere, so the model is
  // told, the ring repaints and the hover follows the cursor.
  model_.PickerClosed(os_.clock->NowMs());
  if (model_.visible()) Present();
  RefreshHover();
}

void RingWindow::RefreshHover() {
  os::Point cursor;
  if (os_.desktop->CursorPos(&cursor)) Apply(model_.PointerMoved(InWindow(cursor), menu_.Locked()));
}

void RingWindow::Apply(const Effects& effects) {
  // The timer is killed before it is set, so effects with both flags restart the dwell count.
  if (effects.stop_dwell) thread_.own()->KillTimer(kDwellTimer);
  if (effects.start_dwell) thread_.own()->SetTimer(kDwellTimer, kDwellMs);
  // Hiding takes precedence over a redraw in the same effects, and it also clears the flag that
  // other threads read.
  if (effects.hide_window) {
    thread_.own()->Hide();
    showing_.store(false);
  } else if (effects.redraw) {
    Present();
  }
  if (effects.post_step && !Post(kStep)) {
    // A full queue loses the step: the animation ends where it stands.
    Apply(model_.Step());
  }
  // Events are reported after the window is hidden or repainted.
  for (int i = 0; i < effects.event_count; ++i) Report(effects.events[i].event, effects.events[i].slot);
}

// The slot's record is read from the menu at report time; slot 0 is the centre.
void RingWindow::Report(int event, int slot) { events_.OnRingEvent(event, menu_.Slot(slot), slot); }

void RingWindow::Present() {
  // Slots are copied once so the ring picture and the label read the same data.
  const Slots slots = menu_.AllSlots();
  const int size = model_.size();
  if (Resize(ring_picture_, size, size)) {
    if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(ring_picture_)) {
      PaintRing(*canvas, size, model_.pass_through(), model_.hovered(), slots);
    }
  }
  if (!Resize(frame_, area_.width(), area_.height())) return;
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(frame_)) {
    PaintFrame(*canvas, ring_picture_, model_, slots);
  }
  // The frame is shown at full window opacity; see-through areas come from the pixels' own alpha.
  thread_.own()->ShowLayered(frame_, area_, kOpaque);
}

}  // namespace px::ring
