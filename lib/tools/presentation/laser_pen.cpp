/*
 * Draws the laser dot and runs its window on the pen's own thread. Show, Hide, Follow and the hold
 * requests are posted from any thread and handled in OnRequest. Show sizes the dot from the
 * cursor's monitor, and Place centres it on the cursor. The hold timer, set by kArm, calls held_
 * when it expires, while kRelease stops it and calls released_; both callbacks run on this thread.
 */
#include "tools/presentation/laser_pen.h"

#include <utility>

#include "core/window_title.h"
#include "tools/presentation/tool_roles.h"
#include "tools/presentation/tool_geometry.h"
#include "tools/presentation/tool_pixels.h"

namespace px::tools::presentation {
namespace {

constexpr uint32_t kHoldTimer = 1;

os::WindowOptions Options() {
  os::WindowOptions options;
  options.role = kLaserDotRole;
  options.title = core::RandomWindowTitle(u"GLPWIN");
  options.overlay = true;
  return options;
}

}  // namespace

os::PixelImage LaserDot(int a, int colour_mode) {
  const bool green = colour_mode == 1;
  // Side 6a + 2: a = 10 gives a 62-pixel square with its centre at (30, 30).
  const int side = 6 * a + 2;
  os::PixelImage dot{side, side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 0)};
  const os::PointF centre{3.0f * a, 3.0f * a};
  BlendDisc(dot, centre, static_cast<float>(a - 4), 0x28FFFFFF);
  BlendDisc(dot, centre, static_cast<float>(a - 2), green ? 0x24C8FFC8 : 0x24FFC8C8);
  // Integer division first: a = 10 and a = 12 both give a core radius of 8.
  const float core = static_cast<float>(4 * (a / 5));
  BlendRing(dot, centre, core, a * 0.125f, 0xB4FFFFFF);
  BlendDisc(dot, centre, core, green ? 0xB400FF00 : 0xB4FF0000);
  return dot;
}

LaserPen::LaserPen(os::Platform& os, os::ThreadPort& threads, std::function<void()> held,
                   std::function<void(int)> released)
    : os_(os), held_(std::move(held)), released_(std::move(released)), window_(os, threads, "laser pen", Options(), this) {}

void LaserPen::Show(int colour_mode) {
  // The exchange makes a repeated Show a no-op while shown; a failed post clears the flag so the
  // next Show retries.
  if (!window_.Ensure() || shown_.exchange(true)) return;
  if (!window_.Post(kShow, colour_mode)) shown_.store(false);
}

void LaserPen::Hide() {
  shown_.store(false);
  window_.Post(kHide);
}

void LaserPen::Follow() {
  // Collapses a burst of moves into one queued kFollow; the owner clears the flag before placing,
  // so later moves post again.
  if (!shown_.load() || follow_waiting_.exchange(true)) return;
  if (!window_.Post(kFollow)) follow_waiting_.store(false);
}

void LaserPen::OnRequest(const os::WindowRequest& request) {
  os::Window& window = *window_.own();
  switch (request.code) {
    case kShow: {
      os::Point cursor;
      os::Monitor monitor;
      os_.desktop->CursorPos(&cursor);
      if (!os_.windows->MonitorNear(cursor, &monitor)) return;
      size_ = LaserSize(monitor.area.width());
      picture_ = LaserDot(size_, static_cast<int>(request.value));
      visible_ = true;
      return Place();
    }
    case kHide:
      visible_ = false;
      window.Hide();
      return;
    case kFollow:
      follow_waiting_.store(false);
      if (visible_) Place();
      return;
    case kArm:
      window.SetTimer(kHoldTimer, kLaserHoldMs);
      return;
    case kDisarm:
      window.KillTimer(kHoldTimer);
      return;
    case kRelease:
      window.KillTimer(kHoldTimer);
      // The timer is killed before released_, so an expiry can no longer call held_ once the
      // release has been handled.
      released_(static_cast<int>(request.value));
      return;
  }
}

void LaserPen::OnTimer(uint32_t timer) {
  if (timer != kHoldTimer) return;
  // Killed on expiry, so held_ runs once per arming.
  window_.own()->KillTimer(kHoldTimer);
  held_();
}

void LaserPen::OnPaint() {
  if (visible_) Place();
}

// The dot's centre on the cursor.
void LaserPen::Place() {
  os::Point cursor;
  os_.desktop->CursorPos(&cursor);
  // The top-left is the cursor minus 3a, so the dot's centre sits on the cursor: cursor (500, 400)
  // with a = 10 gives (470, 370)–(532, 432).
  area_ = {cursor.x - 3 * size_, cursor.y - 3 * size_, cursor.x - 3 * size_ + picture_.width,
           cursor.y - 3 * size_ + picture_.height};
  window_.own()->ShowLayered(picture_, area_, 255);
}

}  // namespace px::tools::presentation
