#include "tools/presentation/magnifier.h"

#include <algorithm>

#include "core/window_title.h"
#include "os/magnification.h"
#include "tools/presentation/tool_roles.h"
#include "tools/presentation/tool_geometry.h"

namespace px::tools::presentation {
namespace {

enum Request : uint32_t { kShow = 1, kHide = 2 };
constexpr uint32_t kTickTimer = 1;

os::WindowOptions Options() {
  os::WindowOptions options;
  options.role = kMagnifierRole;
  options.title = core::RandomWindowTitle(u"LPWIN");
  options.overlay = true;
  return options;
}

}  // namespace

Magnifier::Magnifier(os::Platform& os, os::ThreadPort& threads)
    : os_(os), window_(os, threads, "magnifier", Options(), this) {}

bool Magnifier::Show() {
  if (lens_.load() == 0) {
    os::Point cursor;
    os::Monitor monitor;
    os_.desktop->CursorPos(&cursor);
    if (!os_.windows->MonitorNear(cursor, &monitor)) return false;
    lens_.store(LensSize(monitor.area.width()));
  }
  if (!window_.Ensure()) return false;
  shown_.store(true);
  if (window_.Post(kShow)) return true;
  shown_.store(false);
  return false;
}

void Magnifier::Hide() {
  shown_.store(false);
  window_.Post(kHide);
}

void Magnifier::OnRequest(const os::WindowRequest& request) {
  os::Window& window = *window_.own();
  if (request.code == kHide) {
    visible_ = false;
    window.KillTimer(kTickTimer);
    window.Hide();
  } else if (request.code == kShow) {
    if (chosen_for_ != window_.Id()) ChooseLibrary();
    visible_ = true;
    Update();
    window.SetTimer(kTickTimer, kLensTickMs);
  }
}

void Magnifier::OnTimer(uint32_t timer) {
  if (timer == kTickTimer && visible_) Update();
}

void Magnifier::OnPaint() {
  if (visible_ && control_ == 0) window_.own()->ShowLayered(picture_, area_, 255);
}

// Once for each lens window, at its first show: the library's control when the library
// loads, else the screen copy.
void Magnifier::ChooseLibrary() {
  chosen_for_ = window_.Id();
  control_ = 0;
  os::MagnificationPort& library = os::Magnification();
  if (library.Available()) control_ = library.AttachLens(chosen_for_, lens_.load());
}

// The lens follows the cursor. The library's control leaves the lens out of what it
// shows; the screen copy is taken before the lens moves, and the lens stands clear of
// the copied area (LensArea), so the copy never holds the lens itself.
void Magnifier::Update() {
  os::Point cursor;
  os::Monitor monitor;
  if (!os_.desktop->CursorPos(&cursor) || !os_.windows->MonitorNear(cursor, &monitor)) return;
  const int lens = lens_.load();
  const LensSource source = LensSourceAt(cursor, monitor, lens);
  if (control_ != 0) {
    area_ = LensArea(cursor, lens, monitor.area);
    os::Magnification().ShowLens(window_.Id(), control_, area_, source.source, source.scale_x, source.scale_y);
    return;
  }
  if (!os_.windows->CaptureScreen(source.source, &screen_)) return;
  PaintLens(picture_, lens, screen_);
  area_ = LensArea(cursor, lens, monitor.area);
  window_.own()->ShowLayered(picture_, area_, 255);
}

}  // namespace px::tools::presentation
