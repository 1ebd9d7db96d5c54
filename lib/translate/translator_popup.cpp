/*
 * A popup window served by its own window thread, with capture and re-translation work on detached
 * helper threads. Helpers never touch the window directly; they post requests that OnRequest
 * handles on the window thread. The last source is shared under lock_, and busy_, run_id_ and
 * dismissed_id_ are atomics. busy_ lets only one helper run at a time, helpers_ counts the running
 * ones for the destructor, and each run's id lets Close suppress that run's answer.
 */
#include "translate/translator_popup.h"

#include <chrono>
#include <utility>

#include "core/settings.h"
#include "os/clipboard.h"
#include "translate/summary.h"
#include "translate/text_capture.h"
#include "translate/translator.h"
#include "translate/utf8_text.h"

namespace px::translate {
namespace {

// The destructor's wait for captures still running; a request is bounded by its own
// time-out settings.
constexpr auto kHelperBound = std::chrono::seconds(60);

os::WindowRequest Request(uint32_t code) {
  os::WindowRequest request;
  request.code = code;
  return request;
}

}  // namespace

// Both calls read CurrentWebSettings at call time, so changed settings apply from the next
// request.
WebCalls ServiceCalls() {
  return {[](const os::Text& text) { return Translate(text, CurrentWebSettings()); },
          [](const os::Text& text) { return RequestSummary(text, CurrentWebSettings()); }};
}

TranslatorPopup::TranslatorPopup(os::Platform& os, os::ThreadPort& threads, WebCalls web)
    : os_(os), threads_(threads), web_(std::move(web)), thread_(os, threads, "translator popup", this, {[this] { PlaceFirst(); }, nullptr}) {}

// Stop first so no new window work starts, then wait up to 60 seconds for helpers, whose lambdas
// hold this.
TranslatorPopup::~TranslatorPopup() {
  Stop();
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait_for(hold, kHelperBound, [this] { return helpers_ == 0; });
}

// A window the system refuses leaves captures off; the library runs on without them.
os::WindowOptions TranslatorPopup::Options() {
  os::WindowOptions options = core::OverlayOptions(os::WindowRole::kTranslatorPopup, u"GLPWIN");
  options.catches_mouse = true;
  return options;
}

bool TranslatorPopup::Start() {
  thread_.Start(Options());
  return thread_.HasThread();
}

void TranslatorPopup::StartOnDemand() { thread_.StartOnDemand(Options()); }

void TranslatorPopup::Stop() { thread_.Stop(); }

void TranslatorPopup::PlaceFirst() {
  os::Point cursor;
  os_.desktop->CursorPos(&cursor);
  os::Monitor monitor;
  // With no monitor found, the 1200 x 1200 area gives InitialArea's floor: 1200 / 4 = 300, so 300
  // x 300.
  area_ = InitialArea(os_.windows->MonitorNear(cursor, &monitor) ? monitor.area : os::Rect{0, 0, 1200, 1200});
}

bool TranslatorPopup::Post(os::WindowRequest request) { return thread_.Post(std::move(request)); }

void TranslatorPopup::Message(const os::Text& text) {
  os::WindowRequest request = Request(kShowText);
  request.text = text;
  // When the window thread cannot be ensured, the message is not posted.
  if (thread_.Ensure()) Post(std::move(request));
}

os::Text TranslatorPopup::LastSource() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_source_;
}

bool TranslatorPopup::StartCapture(const uint8_t* parameters, int length) {
  // Copied because the helper runs after the caller returns. A null pointer or non-positive length
  // gives an empty copy, which CaptureOptionsFrom reads as the defaults.
  std::vector<uint8_t> copy(parameters, parameters + (parameters != nullptr && length > 0 ? length : 0));
  return StartBusyThread("translator capture", [this, copy](uint64_t id) {
    Capture(copy.data(), static_cast<int>(copy.size()), id);
  });
}

bool TranslatorPopup::StartBusyThread(const char* name, std::function<void(uint64_t)> work) {
  if (!thread_.Ensure()) return false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // exchange sets busy_ and returns its old value, so a second request while one runs is
    // refused. helpers_ rises under the same lock the destructor waits on.
    if (busy_.exchange(true)) return false;
    ++helpers_;
  }
  const uint64_t id = ++run_id_;
  const bool started = threads_.StartDetached(name, [this, work, id] {
    work(id);
    busy_.store(false);
    std::lock_guard<std::mutex> hold(lock_);
    --helpers_;
    changed_.notify_all();
  });
  // A helper that failed to start undoes its claim, so later captures are not locked out.
  if (started) return true;
  std::lock_guard<std::mutex> hold(lock_);
  --helpers_;
  busy_.store(false);
  return false;
}

void TranslatorPopup::Capture(const uint8_t* parameters, int length, uint64_t id) {
  CaptureServices services;
  services.translate = web_.translate;
  services.summarize = web_.summarize;
  services.start_waiting = [this] { Post(Request(kStartWaiting)); };
  services.stop_waiting = [this] { Post(Request(kStopWaiting)); };
  services.show = [this](const os::Text& text) { Message(text); };
  // Dismissed only when Close stored this run's id; a later run has a new id and is unaffected.
  services.dismissed = [this, id] { return dismissed_id_.load() == id; };
  services.remember_source = [this](const os::Text& source) {
    std::lock_guard<std::mutex> hold(lock_);
    last_source_ = source;
  };
  RunCapture(CaptureOptionsFrom(parameters, length), services, os_, os::Clipboard(),
             core::Settings().ErrorText());
}

// The last source again, into the language just chosen; the clipboard is not touched.
void TranslatorPopup::Retranslate(uint64_t id) {
  const os::Text source = LastSource();
  if (source.empty()) return;
  Post(Request(kStopWaiting));
  Post(Request(kStartWaiting));
  const os::Text answer = web_.translate(source);
  Post(Request(kStopWaiting));
  // Marker strings are shown as well, unless the popup was closed during this run.
  if (dismissed_id_.load() != id) Message(answer);
}

void TranslatorPopup::OnRequest(const os::WindowRequest& request) {
  os::Window& window = *thread_.own();
  switch (request.code) {
    case kShowText:
      return ShowText(request.text);
    case kStartWaiting:
      // Restarting the animation would show frames, and ShowText would reopen the window the user
      // closed.
      if (busy_.load() && dismissed_id_.load() == run_id_.load()) return;  // closed meanwhile: stays closed
      window.KillTimer(kAnimationTimer);
      window.SetTimer(kAnimationTimer, kAnimationFirstMs);
      window.SetTimer(kAnimationLimitTimer, kAnimationLimitMs);
      return;
    case kStopWaiting:
      window.KillTimer(kAnimationLimitTimer);
      window.KillTimer(kAnimationTimer);
      return;
    default:
      return;
  }
}

void TranslatorPopup::OnTimer(uint32_t timer) {
  os::Window& window = *thread_.own();
  switch (timer) {
    case kAnimationTimer:
      // Each tick shows the next frame and re-arms the timer with the step interval, because
      // ShowText kills it. The limit timer ends the cycle regardless.
      animation_position_ = (animation_position_ + 1) % 5;
      ShowText(AnimationFrame(animation_position_));
      window.SetTimer(kAnimationTimer, kAnimationStepMs);
      return;
    case kAnimationLimitTimer:
      window.KillTimer(kAnimationLimitTimer);
      window.KillTimer(kAnimationTimer);
      return;
    case kRetranslateTimer:
      window.KillTimer(kRetranslateTimer);
      // Each language click restarts this delay, so a quick series of clicks starts a single
      // re-translation; a busy helper makes it do nothing.
      StartBusyThread("re-translation", [this](uint64_t id) { Retranslate(id); });
      return;
    default:
      return;
  }
}

// Any text but an animation frame stops the animation: the frame's step sets its timer
// again after showing.
void TranslatorPopup::ShowText(const os::Text& text) {
  thread_.own()->KillTimer(kAnimationTimer);
  text_ = text;
  first_line_ = 0;
  // Only a hidden popup moves to the cursor; a visible one keeps its place while its text changes.
  if (!visible_) {
    os::Point cursor;
    os_.desktop->CursorPos(&cursor);
    os::Monitor monitor;
    if (os_.windows->MonitorNear(cursor, &monitor)) {
      const os::Point place = PopupPlace(cursor, monitor.area, area_.width(), area_.height());
      area_ = {place.x, place.y, place.x + area_.width(), place.y + area_.height()};
    }
    visible_ = true;
  }
  Paint();
}

void TranslatorPopup::OnPaint() {
  if (visible_) Paint();
}

void TranslatorPopup::Paint() {
  // A fresh buffer sized to the current area on every paint, since drags change the size.
  picture_ = {area_.width(), area_.height(),
              std::vector<uint32_t>(static_cast<size_t>(area_.width()) * area_.height())};
  if (std::unique_ptr<os::Canvas> canvas = os_.windows->CanvasOn(picture_)) {
    PopupLook look;
    look.width = area_.width();
    look.height = area_.height();
    look.font_size = core::Settings().font_size.load();
    look.font_face = core::Settings().FontFace();
    look.language = TargetLanguage();
    look.text = &text_;
    look.first_line = first_line_;
    more_below_ = PaintTranslatorPopup(*canvas, look);
  }
  thread_.own()->ShowLayered(picture_, area_, 255);
}

void TranslatorPopup::OnPointer(const os::PointerEvent& event) {
  const os::Point client{event.point.x - area_.left, event.point.y - area_.top};
  switch (event.action) {
    case os::PointerAction::kMove:
      if (dragging_) {
        area_ = Dragged(drag_start_, drag_edges_, event.point.x - drag_from_.x, event.point.y - drag_from_.y);
        Paint();
        return;
      }
      return;
    case os::PointerAction::kDown:
      if (event.button == os::PointerButton::kLeft) Click(client);
      return;
    case os::PointerAction::kUp:
      dragging_ = false;
      return;
    case os::PointerAction::kWheel:
      // Down scrolls only while the last paint reported lines below; up stops at the first line.
      if (event.wheel < 0 && more_below_) ++first_line_;
      if (event.wheel > 0 && first_line_ > 0) --first_line_;
      if (event.wheel != 0) Paint();
      return;
    default:
      return;
  }
}

// Close works at any time; while a capture or re-translation runs, the other presses
// do nothing.
void TranslatorPopup::Click(os::Point client) {
  const int button = ButtonAt(HeaderButtonsFor(area_.width(), HeaderHeight(core::Settings().font_size.load())), client);
  if (button == kCloseButton) return Close();
  if (busy_.load()) return;
  if (button != kNoButton) {
    // Buttons 1 to 4 are languages 0 to 3.
    const int language = button - 1;
    if (language == TargetLanguage()) return;
    SetTargetLanguage(language);
    Paint();
    // Without an earlier source there is nothing to re-translate; the language applies to the next
    // capture.
    if (LastSource().empty()) return;
    thread_.own()->KillTimer(kRetranslateTimer);
    thread_.own()->SetTimer(kRetranslateTimer, kRetranslateDelayMs);
    return;
  }
  // The edge bits under the press choose between resize and move. The start area and screen point
  // are kept so that each move is computed from the start rather than accumulated.
  dragging_ = true;
  drag_edges_ = EdgeCode(area_.width(), area_.height(), client);
  drag_from_ = {client.x + area_.left, client.y + area_.top};
  drag_start_ = area_;
}

void TranslatorPopup::Close() {
  thread_.own()->KillTimer(kAnimationLimitTimer);
  thread_.own()->KillTimer(kAnimationTimer);
  thread_.own()->Hide();
  visible_ = false;
  dragging_ = false;
  // That run's capture then ends as kDismissed and its re-translation shows nothing, while a later
  // run with a new id still shows.
  if (busy_.load()) dismissed_id_.store(run_id_.load());  // the answer of this run stays unshown
}

}  // namespace px::translate
