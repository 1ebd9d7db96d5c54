#include "tools/notices/notifier.h"

#include <string>
#include <utility>

#include "core/settings.h"
#include "os/platform.h"

namespace px::tools {
namespace {

constexpr uint32_t kShowNotice = 1;

}  // namespace

Notifier::~Notifier() { Stop(); }

// A window the system refuses leaves notices unshown; the library runs on without them.
bool Notifier::Start() {
  thread_.Start(core::OverlayOptions(os::WindowRole::kNotice, u"GLPWIN"));
  return thread_.HasThread();
}

void Notifier::StartOnDemand() { thread_.StartOnDemand(core::OverlayOptions(os::WindowRole::kNotice, u"GLPWIN")); }

void Notifier::Stop() { thread_.Stop(); }

void Notifier::Notify(const os::Text& text, int duration_ms, int x, int y) {
  os::WindowRequest request;
  request.code = kShowNotice;
  request.value = duration_ms;
  request.point = {x, y};
  request.text = NoticeText(text);
  if (thread_.Ensure()) thread_.Post(std::move(request));
}

void Notifier::OnRequest(const os::WindowRequest& request) {
  if (request.code != kShowNotice) return;
  os::Window& window = *thread_.own();
  window.KillTimer(kNoticeTimer);
  os::WindowPort& windows = *os_.windows;
  os::Point cursor;  // (0, 0), on the primary monitor, when the cursor cannot be read
  os_.desktop->CursorPos(&cursor);
  os::Monitor monitor;
  os::PixelImage probe{1, 1, {0}};
  std::unique_ptr<os::Canvas> measure = windows.CanvasOn(probe);
  if (!windows.MonitorNear(cursor, &monitor) || measure == nullptr) {
    Hide();  // no monitor to show it on, or no way to draw it
    return;
  }
  const os::FontSpec font = NoticeFont(core::Settings().scaled_font_size.load());
  const os::SizeF text = measure->MeasureText(request.text, font, NoticeLayout(monitor.area));
  measure.reset();
  const LabelSize size = LabelSizeFor(text, font, monitor.area);
  area_ = PlaceNotice(size, request.point.x, request.point.y, monitor.area, cursor);
  picture_ = {size.width, size.height, std::vector<uint32_t>(static_cast<size_t>(size.width) * size.height)};
  if (std::unique_ptr<os::Canvas> canvas = windows.CanvasOn(picture_)) {
    PaintNotice(*canvas, size.width, size.height, request.text, font);
  }
  window.SetTimer(kNoticeTimer, fade_.Start(static_cast<int>(request.value)));
  window.Invalidate();
}

void Notifier::OnTimer(uint32_t timer) {
  if (timer != kNoticeTimer) return;
  os::Window& window = *thread_.own();
  window.KillTimer(kNoticeTimer);
  const NoticeFade::Step step = fade_.Next();
  if (step.hide) {
    Hide();
    return;
  }
  window.SetTimer(kNoticeTimer, step.next_ms);
  window.Invalidate();
}

// A paint asked for before the notice was hidden finds nothing to show.
void Notifier::OnPaint() {
  if (fade_.alpha() != 0) thread_.own()->ShowLayered(picture_, area_, fade_.alpha());
}

void Notifier::Hide() {
  fade_.Stop();
  thread_.own()->Hide();
}

}  // namespace px::tools
