/*
 * Spotlight keeps the state every thread reads in atomics: the shown flag, the radius and its
 * range. Any thread may show, hide or turn the wheel. Each Shade owns one tool window on its own
 * thread and gets Show and Hide only as posted requests. Show takes the range from the cursor
 * monitor's height, keeps a radius from an earlier showing once one was set, and clamps it. It
 * then posts each monitor's rect to its shade and hides the rest. A showing shade polls the cursor
 * and Radius() every kShadeTickMs and repaints its SpotlightFrame only on a change.
 */
#include "tools/presentation/spotlight.h"

#include "core/window_title.h"
#include "tools/presentation/tool_roles.h"
#include "tools/presentation/spotlight_frame.h"

namespace px::tools::presentation {
namespace {

enum Request : uint32_t { kShow = 1, kHide = 2 };
constexpr uint32_t kTickTimer = 1;

os::WindowOptions Options(size_t index) {
  os::WindowOptions options;
  // The first shade carries the role by which tests find the spotlight.
  if (index == 0) options.role = kSpotlightRole;
  options.title = core::RandomWindowTitle(u"WLPWIN");
  options.overlay = true;
  return options;
}

}  // namespace

class Spotlight::Shade : private os::WindowHandler {
 public:
  Shade(os::Platform& os, os::ThreadPort& threads, const Spotlight& spotlight, size_t index)
      : os_(os), spotlight_(spotlight), window_(os, threads, "spotlight shade", Options(index), this) {}

  bool Ensure() { return window_.Ensure(); }
  // The rect travels packed into one request: right in value, the top-left corner in point and
  // bottom in value2; OnRequest unpacks them in that order into area_.
  void Show(const os::Rect& area) { window_.Post(kShow, area.right, {area.left, area.top}, area.bottom); }
  void Hide() { window_.Post(kHide); }
  os::WindowId Id() const { return window_.Id(); }
  void Stop() { window_.Stop(); }

 private:
  void OnRequest(const os::WindowRequest& request) override {
    os::Window& window = *window_.own();
    if (request.code == kHide) {
      visible_ = false;
      // Stopping the timer here means a hidden shade does no polling and no painting.
      window.KillTimer(kTickTimer);
      window.Hide();
      return;
    }
    if (request.code != kShow) return;
    area_ = {request.point.x, request.point.y, static_cast<int>(request.value), static_cast<int>(request.value2)};
    // An empty or inverted rect starts no timer and sets no visibility, so nothing new is painted.
    if (area_.width() <= 0 || area_.height() <= 0) return;
    visible_ = true;
    radius_ = -1;  // paint the first frame whatever the cursor does
    Follow();
    window.SetTimer(kTickTimer, kShadeTickMs);
  }
  void OnTimer(uint32_t timer) override {
    if (timer == kTickTimer && visible_) Follow();
  }
  void OnPaint() override {
    if (visible_) window_.own()->ShowLayered(frame_.picture(), area_, 255);
  }

  // Paints and hands over a frame when the cursor or the radius changed.
  void Follow() {
    os::Point cursor = cursor_;
    os_.desktop->CursorPos(&cursor);
    const int radius = spotlight_.Radius();
    // A show request sets radius_ to -1, so this test fails once and a fresh frame is painted even
    // if the cursor has not moved since the last showing.
    if (radius == radius_ && cursor.x == cursor_.x && cursor.y == cursor_.y) return;
    cursor_ = cursor;
    radius_ = radius;
    // The frame takes the cursor in shade coordinates: on a monitor whose left edge is 1920, a
    // cursor at x 2000 becomes x 80.
    frame_.Paint(area_.width(), area_.height(), {cursor.x - area_.left, cursor.y - area_.top}, radius);
    window_.own()->ShowLayered(frame_.picture(), area_, 255);
  }

  os::Platform& os_;
  const Spotlight& spotlight_;
  ToolWindow window_;
  // Owner thread.
  bool visible_ = false;
  os::Rect area_;
  os::Point cursor_;
  int radius_ = -1;
  SpotlightFrame frame_;
};

Spotlight::Spotlight(os::Platform& os, os::ThreadPort& threads) : os_(os) {
  for (size_t i = 0; i < shades_.size(); ++i) shades_[i] = std::make_unique<Shade>(os, threads, *this, i);
}

Spotlight::~Spotlight() { Stop(); }

void Spotlight::Create() {
  created_.store(true);
  for (auto& shade : shades_) shade->Ensure();
}

void Spotlight::Show(const std::vector<os::Rect>& monitors, int cursor_monitor_height) {
  Create();
  // A cursor monitor 1080 high gives a range of 108 to 432.
  const RadiusRange range = SpotlightRange(cursor_monitor_height);
  min_.store(range.min);
  max_.store(range.max);
  // exchange sets the flag and returns its old value, so only the first showing uses StartRadius
  // (189 for 108 to 432). Later showings keep the last radius, clamped to the new monitor's range.
  const int radius = radius_set_.exchange(true) ? radius_.load() : StartRadius(range);
  radius_.store(ClampRadius(radius, range));
  shown_.store(true);
  // There are kMaxToolMonitors shades. Monitors past that count get no shade, and shades past the
  // monitor count are hidden.
  for (size_t i = 0; i < shades_.size(); ++i) {
    if (i < monitors.size()) {
      shades_[i]->Show(monitors[i]);
    } else {
      shades_[i]->Hide();
    }
  }
}

void Spotlight::Hide() {
  shown_.store(false);
  for (auto& shade : shades_) shade->Hide();
}

void Spotlight::Wheel(int wheel) {
  // A wheel turn while hidden is dropped, so the radius changes only while the spotlight shows.
  if (!shown_.load()) return;
  // The step is clamped to the range stored by the last Show.
  radius_.store(RadiusAfterWheel(radius_.load(), wheel, Range()));
}

// An index past the shade array yields 0.
os::WindowId Spotlight::ShadeId(size_t index) const { return index < shades_.size() ? shades_[index]->Id() : 0; }

void Spotlight::Stop() {
  for (auto& shade : shades_) shade->Stop();
  created_.store(false);
}

}  // namespace px::tools::presentation
