#include "tools/notices/notifier.h"

#include <chrono>
#include <string>
#include <utility>

#include "core/settings.h"
#include "core/window_title.h"
#include "os/platform.h"

namespace px::tools {
namespace {

constexpr uint32_t kShowNotice = 1;
// A host that calls PX_InitLib must not hang on a window that never comes.
constexpr auto kStartBound = std::chrono::seconds(5);

}  // namespace

Notifier::~Notifier() { Stop(); }

bool Notifier::Start() {
  std::unique_lock<std::mutex> hold(lock_);
  if (thread_) return true;
  started_ = false;
  stopping_ = false;
  thread_ = threads_.Start("notification window", [this] { Run(); });
  if (!thread_) return false;
  changed_.wait_for(hold, kStartBound, [this] { return started_; });
  return true;
}

void Notifier::Stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    if (window_ != nullptr) window_->Quit();
  }
  if (thread_) {
    thread_->Join();
    thread_.reset();
  }
}

void Notifier::Notify(const os::Text& text, int duration_ms, int x, int y) {
  os::WindowRequest request;
  request.code = kShowNotice;
  request.value = duration_ms;
  request.point = {x, y};
  request.text = NoticeText(text);
  std::lock_guard<std::mutex> hold(lock_);
  if (window_ != nullptr) window_->Post(std::move(request));
}

void Notifier::Run() {
  os::WindowOptions options;
  options.role = os::WindowRole::kNotice;
  options.title = core::RandomWindowTitle(u"GLPWIN");
  options.overlay = true;
  std::unique_ptr<os::Window> window = os_.windows->CreateOwnedWindow(options, this);
  own_window_ = window.get();
  {
    std::lock_guard<std::mutex> hold(lock_);
    started_ = true;
    if (!stopping_) window_ = window.get();
    changed_.notify_all();
    if (window_ == nullptr) return;
  }
  window->Run();
  std::lock_guard<std::mutex> hold(lock_);
  window_ = nullptr;
}

void Notifier::OnRequest(const os::WindowRequest& request) {
  if (request.code != kShowNotice) return;
  os::Window& window = *own_window_;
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
  own_window_->KillTimer(kNoticeTimer);
  const NoticeFade::Step step = fade_.Next();
  if (step.hide) {
    Hide();
    return;
  }
  own_window_->SetTimer(kNoticeTimer, step.next_ms);
  own_window_->Invalidate();
}

// A paint asked for before the notice was hidden finds nothing to show.
void Notifier::OnPaint() {
  if (fade_.alpha() != 0) own_window_->ShowLayered(picture_, area_, fade_.alpha());
}

void Notifier::Hide() {
  fade_.Stop();
  own_window_->Hide();
}

}  // namespace px::tools
