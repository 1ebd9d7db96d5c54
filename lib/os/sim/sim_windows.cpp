// The window port of the simulated platform.
#include <algorithm>
#include <chrono>
#include <climits>

#include "os/sim/sim_platform.h"
#include "os/sim/sim_window_loop.h"

namespace px::sim {

// One queued item for a window. kind selects which of the other fields Dispatch passes on; the
// rest stay at their defaults.
struct SimWindowMessage {
  enum Kind { kRequest, kTimer, kPaint, kPointer, kKey, kCharacter, kCaptureLost, kClipboardUpdate } kind = kRequest;
  os::WindowRequest request;
  uint32_t timer = 0;
  os::PointerEvent pointer;
  os::KeyEvent key;
  char16_t character = 0;
};

namespace {

// The system fires no timer sooner than this after it was set.
constexpr uint32_t kShortestTimerMs = 10;

// Returns how far value lies outside the half-open range [low, high), widened to 64 bits before
// MonitorNear squares it. With low 0 and high 1920, value 1920 gives 1, value -5 gives 5 and value
// 100 gives 0.
int64_t DistanceOutside(int value, int low, int high) {
  if (value < low) return int64_t{low} - value;
  if (value >= high) return int64_t{value} - high + 1;
  return 0;
}

}  // namespace

// A simulated window bound to the thread that created it. Calls that need that thread record a
// violation and fail when made from elsewhere. Its messages go through a SimWindowLoop under the
// owner's lock, and its visible state lives in the owner's states_ entry for its id.
class SimLayerWindow : public os::Window {
 public:
  SimLayerWindow(SimWindows& owner, os::WindowId id, os::WindowHandler* handler)
      : owner_(owner), id_(id), handler_(handler), thread_(std::this_thread::get_id()) {}

  // Removes the window from running_ before waking waiters, so a SendLocked waiting on it returns
  // false. The states_ entry stays, with exists false, so tests can still read it afterwards, and
  // all of its timers are dropped. Destruction from another thread is recorded as a violation but
  // still goes ahead.
  ~SimLayerWindow() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    OnOwnThreadLocked("destroy");
    owner_.running_.erase(id_);
    owner_.changed_.notify_all();
    owner_.states_[id_].exists = false;
    owner_.states_[id_].visible = false;
    for (auto timer = owner_.timers_.begin(); timer != owner_.timers_.end();) {
      timer = timer->first.first == id_ ? owner_.timers_.erase(timer) : std::next(timer);
    }
  }

  // Post works from any thread and never fails. The request is handled later on the window's
  // thread.
  bool Post(os::WindowRequest request) override {
    SimWindowMessage message;
    message.request = std::move(request);
    std::lock_guard<std::mutex> hold(owner_.lock_);
    QueueLocked(message);
    return true;
  }

  // This stops a Run that was entered on this window once it next checks. A window served by
  // another window's loop keeps being served after its own Quit.
  void Quit() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    loop_.Quit();
    owner_.changed_.notify_all();
  }

  os::WindowId Id() const override { return id_; }

  bool SetTimer(uint32_t timer, uint32_t ms) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("SetTimer")) return false;
    // Periods below kShortestTimerMs are raised to it: SetTimer(t, 0) first fires 10 ms from now
    // and then every 10 ms. Setting the same timer id again restarts it from now.
    const uint32_t period = std::max(ms, kShortestTimerMs);
    owner_.timers_[{id_, timer}] = {Sim().clock.NowMs() + period, period};
    return true;
  }

  bool KillTimer(uint32_t timer) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("KillTimer")) return false;
    // False when the timer was not set or was already killed.
    return owner_.timers_.erase({id_, timer}) != 0;
  }

  bool ShowLayered(const os::PixelImage& picture, const os::Rect& area, uint8_t alpha) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("ShowLayered")) return false;
    SimWindowState& state = owner_.states_[id_];
    // Fails unless the window was created as an overlay and the picture's size matches the area
    // exactly. Each success appends a frame holding the time, the area and the alpha.
    if (!state.options.overlay || picture.width != area.width() || picture.height != area.height()) return false;
    state.visible = true;
    state.area = area;
    state.alpha = alpha;
    state.picture = picture;
    state.frames.push_back({Sim().clock.NowMs(), area, alpha});
    return true;
  }

  bool Hide() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("Hide")) return false;
    owner_.states_[id_].visible = false;
    // Clearing shown_picture makes UpdatePicture fail until ShowPicture is called again.
    owner_.states_[id_].shown_picture = nullptr;
    return true;
  }

  bool ShowPicture(const os::PixelImage* picture, const os::Rect& area) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("ShowPicture")) return false;
    SimWindowState& state = owner_.states_[id_];
    // Only opaque windows can show a picture. A new picture restarts the list of updated parts.
    if (!state.options.opaque || picture->width != area.width() || picture->height != area.height()) return false;
    state.visible = true;
    state.area = area;
    state.shown_picture = picture;
    state.picture_updates.clear();
    return true;
  }

  bool UpdatePicture(const os::Rect& part) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("UpdatePicture")) return false;
    SimWindowState& state = owner_.states_[id_];
    if (state.shown_picture == nullptr) return false;
    state.picture_updates.push_back(part);
    return true;
  }

  bool SetCursorShape(os::CursorShape shape) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("SetCursorShape")) return false;
    owner_.states_[id_].cursor_shape = shape;
    // Choosing a shape drops any custom cursor image, while SetCursorImage leaves the shape as it
    // was.
    owner_.states_[id_].cursor_image = nullptr;
    return true;
  }

  bool SetCursorImage(const os::CursorImage* image) override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("SetCursorImage")) return false;
    owner_.states_[id_].cursor_image = image;
    return true;
  }

  bool Invalidate() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    if (!OnOwnThreadLocked("Invalidate")) return false;
    SimWindowMessage message;
    message.kind = SimWindowMessage::kPaint;
    // The paint is queued rather than done now, so OnPaint runs later from the loop.
    QueueLocked(message);
    return true;
  }

  // As on Windows, the loop serves every window of its thread: the capture editor's
  // windows have no loop of their own.
  void Run() override {
    std::unique_lock<std::mutex> hold(owner_.lock_);
    // Run must be entered on the window's own thread. looping_ is what WaitForLoops counts.
    if (!OnOwnThreadLocked("Run")) return;
    looping_ = true;
    owner_.changed_.notify_all();
    for (;;) {
      SimLayerWindow* next = nullptr;
      owner_.changed_.wait(hold, [&] {
        // This window's messages come first; otherwise a message is taken from another running
        // window of the same thread, one message per round.
        next = NextWithMessageLocked();
        return loop_.QuitAsked() || next != nullptr;
      });
      if (loop_.QuitAsked()) break;
      const os::WindowId id = next->id_;
      // Take marks the window busy, so Settle and timer runs keep waiting while the message is
      // dispatched with the lock released.
      const SimWindowMessage message = next->loop_.Take();
      hold.unlock();
      next->Dispatch(message);
      hold.lock();
      auto found = owner_.running_.find(id);
      // The window may have been destroyed while its handler ran, so its count is updated only if
      // running_ still maps its id to it.
      if (found != owner_.running_.end() && found->second == next) next->loop_.Done();
      owner_.changed_.notify_all();
    }
    // Leaving the loop unregisters this window: later sends to it return false and its timers stop
    // firing, although the object lives on until destroyed.
    owner_.running_.erase(id_);
    owner_.changed_.notify_all();
  }

  // Called with the owner's lock held; see SimWindowLoop for tickets.
  uint64_t QueueLocked(const SimWindowMessage& message) {
    // The ticket is the message's number in queue order; SendLocked waits until Handled reaches
    // it.
    const uint64_t ticket = loop_.Queue(message);
    owner_.changed_.notify_all();
    return ticket;
  }
  uint64_t HandledLocked() const { return loop_.Handled(); }
  bool IdleLocked() const { return loop_.Idle(); }
  bool LoopingLocked() const { return looping_; }

 private:
  // This window when it has a message, else another window of this thread that has one.
  SimLayerWindow* NextWithMessageLocked() {
    if (loop_.HasMessage()) return this;
    for (const auto& [id, window] : owner_.running_) {
      if (window != this && window->thread_ == thread_ && window->loop_.HasMessage()) return window;
    }
    return nullptr;
  }

  bool OnOwnThreadLocked(const char* call) {
    // A call from a foreign thread adds a line that tests read with TakeViolations, for example
    // "Hide on window 3 from a thread that does not own it".
    if (std::this_thread::get_id() == thread_) return true;
    owner_.violations_.push_back(std::string(call) + " on window " + std::to_string(id_) +
                                 " from a thread that does not own it");
    return false;
  }

  void Dispatch(const SimWindowMessage& message) {
    switch (message.kind) {
      // Each kind goes to its own handler method.
      case SimWindowMessage::kRequest: return handler_->OnRequest(message.request);
      case SimWindowMessage::kTimer: return handler_->OnTimer(message.timer);
      case SimWindowMessage::kPaint: return handler_->OnPaint();
      case SimWindowMessage::kPointer: return handler_->OnPointer(message.pointer);
      case SimWindowMessage::kKey: return handler_->OnKey(message.key);
      case SimWindowMessage::kCharacter: return handler_->OnCharacter(message.character);
      case SimWindowMessage::kCaptureLost: return handler_->OnCaptureLost();
      case SimWindowMessage::kClipboardUpdate: return handler_->OnClipboardUpdate();
    }
  }

  SimWindows& owner_;
  const os::WindowId id_;
  os::WindowHandler* handler_;
  const std::thread::id thread_;
  bool looping_ = false;  // its loop was entered
  SimWindowLoop<SimWindowMessage> loop_;
};

// Records like any recording canvas, and hands its calls to the window port when done.
class SimPaintCanvas : public RecordingCanvas {
 public:
  explicit SimPaintCanvas(SimWindows& owner) : owner_(owner) {}
  ~SimPaintCanvas() override {
    std::lock_guard<std::mutex> hold(owner_.lock_);
    owner_.last_paint_ = std::move(calls);
  }

 private:
  SimWindows& owner_;
};

// Each call takes the next id, and the calling thread becomes the window's owner. The window
// counts as running at once, so messages sent before Run queue up and WaitForRole already sees it.
std::unique_ptr<os::Window> SimWindows::CreateOwnedWindow(const os::WindowOptions& options, os::WindowHandler* handler) {
  std::lock_guard<std::mutex> hold(lock_);
  const os::WindowId id = next_id_++;
  SimWindowState& state = states_[id];
  state.options = options;
  state.exists = true;
  auto window = std::make_unique<SimLayerWindow>(*this, id, handler);
  running_[id] = window.get();  // its loop is about to run: what is posted waits for it
  changed_.notify_all();
  return window;
}

os::WindowId SimWindows::WindowOfRole(os::WindowRole role) {
  std::lock_guard<std::mutex> hold(lock_);
  // This returns the first existing window with that role in states_ order, or 0 when there is
  // none. A destroyed window no longer counts.
  for (const auto& [id, state] : states_) {
    if (state.exists && state.options.role == role) return id;
  }
  return 0;
}

std::vector<os::Monitor> SimWindows::Monitors() { return Sim().desktop.MonitorLayout(); }

// Picks the monitor with the smallest squared distance from the point to its area, which is 0 for
// a point inside; on a tie the earlier monitor is kept. Point (2000, 500) with monitors
// [0,1920)x[0,1080) and [1920,3840)x[0,1080) scores 81*81 and 0, so the second wins. With no
// monitors the result is false and *monitor is unchanged.
bool SimWindows::MonitorNear(os::Point point, os::Monitor* monitor) {
  int64_t best = INT64_MAX;
  for (const os::Monitor& candidate : Monitors()) {
    const os::Rect& a = candidate.area;
    const int64_t dx = DistanceOutside(point.x, a.left, a.right);
    const int64_t dy = DistanceOutside(point.y, a.top, a.bottom);
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      *monitor = candidate;
    }
  }
  return best != INT64_MAX;
}

os::Rect SimWindows::VirtualScreen() {
  // The result is the bounding box of all monitor areas, or an empty Rect when there are none.
  const std::vector<os::Monitor> monitors = Monitors();
  if (monitors.empty()) return {};
  os::Rect all = monitors.front().area;
  for (const os::Monitor& monitor : monitors) {
    all.left = std::min(all.left, monitor.area.left);
    all.top = std::min(all.top, monitor.area.top);
    all.right = std::max(all.right, monitor.area.right);
    all.bottom = std::max(all.bottom, monitor.area.bottom);
  }
  return all;
}

// The target picture is ignored: the canvas only records calls, and when it is destroyed those
// calls replace last_paint_.
std::unique_ptr<os::Canvas> SimWindows::CanvasOn(os::PixelImage&) { return std::make_unique<SimPaintCanvas>(*this); }

bool SimWindows::CaptureScreen(const os::Rect& area, os::PixelImage* picture) {
  // An empty area fails before the lock is taken and leaves picture unchanged.
  if (area.width() <= 0 || area.height() <= 0) return false;
  std::lock_guard<std::mutex> hold(lock_);
  picture->width = area.width();
  picture->height = area.height();
  // Parts of the area outside the simulated screen stay opaque black, and each copied pixel is
  // forced fully opaque. With the screen at origin (-100, 0), area column 0 reads screen column
  // 100.
  picture->pixels.assign(static_cast<size_t>(area.width()) * area.height(), 0xFF000000u);
  for (int y = 0; y < area.height(); ++y) {
    const int source_y = area.top + y - screen_origin_.y;
    if (source_y < 0 || source_y >= screen_.height) continue;
    for (int x = 0; x < area.width(); ++x) {
      const int source_x = area.left + x - screen_origin_.x;
      if (source_x < 0 || source_x >= screen_.width) continue;
      picture->pixels[static_cast<size_t>(y) * area.width() + x] =
          screen_.pixels[static_cast<size_t>(source_y) * screen_.width + source_x] | 0xFF000000u;
    }
  }
  return true;
}

std::unique_ptr<os::CursorImage> SimWindows::MakeCursor(const os::PixelImage& picture, os::Point hotspot) {
  auto cursor = std::make_unique<SimCursorImage>();
  cursor->picture = picture;
  cursor->hotspot = hotspot;
  return cursor;
}

std::unique_ptr<os::CursorImage> SimWindows::LoadResourceCursor(os::ModuleId, uint32_t resource, int size) {
  // Resource 0 gives no cursor. Otherwise only the resource number and size are kept; the module
  // is ignored.
  if (resource == 0) return nullptr;
  auto cursor = std::make_unique<SimCursorImage>();
  cursor->resource = resource;
  cursor->size = size;
  return cursor;
}

std::unique_ptr<os::Canvas> SimWindows::CanvasOnPart(os::PixelImage&, const os::Rect&) {
  return std::make_unique<SimPaintCanvas>(*this);
}

void SimWindows::SetScreen(const os::PixelImage& picture, os::Point origin) {
  std::lock_guard<std::mutex> hold(lock_);
  screen_ = picture;
  screen_origin_ = origin;
}

// Synchronous: this queues the message and blocks until the window has handled it, so it must not
// be called from that window's thread while its loop is dispatching. It fails at once when the
// window is not running or does not accept the kind.
bool SimWindows::SendInput(os::WindowId window, const SimWindowMessage& message) {
  std::unique_lock<std::mutex> hold(lock_);
  auto found = running_.find(window);
  if (found == running_.end()) return false;
  const os::WindowOptions& options = states_[window].options;
  const bool pointer = message.kind == SimWindowMessage::kPointer;
  // Pointer messages need catches_mouse, and key and character messages need takes_keyboard. Loss
  // of capture is delivered regardless of both.
  if (pointer ? !options.catches_mouse : (!options.takes_keyboard && message.kind != SimWindowMessage::kCaptureLost)) {
    return false;
  }
  return SendLocked(hold, found->second, message);
}

bool SimWindows::SendPointer(os::WindowId window, const os::PointerEvent& event) {
  SimWindowMessage message;
  message.kind = SimWindowMessage::kPointer;
  message.pointer = event;
  return SendInput(window, message);
}

bool SimWindows::SendKey(os::WindowId window, const os::KeyEvent& event) {
  SimWindowMessage message;
  message.kind = SimWindowMessage::kKey;
  message.key = event;
  return SendInput(window, message);
}

bool SimWindows::SendCharacter(os::WindowId window, char16_t unit) {
  SimWindowMessage message;
  message.kind = SimWindowMessage::kCharacter;
  message.character = unit;
  return SendInput(window, message);
}

bool SimWindows::SendCaptureLost(os::WindowId window) {
  SimWindowMessage message;
  message.kind = SimWindowMessage::kCaptureLost;
  return SendInput(window, message);
}

// Queues without waiting, and only to running windows whose options listen to the clipboard.
void SimWindows::ClipboardChanged() {
  std::lock_guard<std::mutex> hold(lock_);
  SimWindowMessage message;
  message.kind = SimWindowMessage::kClipboardUpdate;
  for (const auto& [id, window] : running_) {
    if (states_[id].options.listens_to_clipboard) window->QueueLocked(message);
  }
}

// Returns a copy, or a default state for an id never created or forgotten by Reset.
SimWindowState SimWindows::State(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = states_.find(window);
  return found == states_.end() ? SimWindowState() : found->second;
}

bool SimWindows::WaitForRole(os::WindowRole role, uint32_t timeout_ms) {
  std::unique_lock<std::mutex> hold(lock_);
  // Only windows still in running_ count, so one whose loop has ended does not satisfy the wait.
  // The result is false on timeout.
  return changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] {
    for (const auto& [id, window] : running_) {
      if (states_[id].options.role == role) return true;
    }
    return false;
  });
}

bool SimWindows::WaitForLoops(os::WindowRole role, size_t count, uint32_t timeout_ms) {
  std::unique_lock<std::mutex> hold(lock_);
  // Counts running windows of the role whose Run has been entered. Creating a window alone is not
  // enough.
  return changed_.wait_for(hold, std::chrono::milliseconds(timeout_ms), [&] {
    size_t looping = 0;
    for (const auto& [id, window] : running_) {
      if (states_[id].options.role == role && window->LoopingLocked()) ++looping;
    }
    return looping >= count;
  });
}

bool SimWindows::AllIdleLocked() {
  // True when no window is running.
  return std::all_of(running_.begin(), running_.end(), [](const auto& entry) { return entry.second->IdleLocked(); });
}

void SimWindows::Settle() {
  std::unique_lock<std::mutex> hold(lock_);
  // There is no timeout: a handler that keeps posting to itself keeps this waiting.
  changed_.wait(hold, [this] { return AllIdleLocked(); });
}

// Returns once the window has handled the ticket, or as soon as it stops running, and reports true
// only if it is still running. Tickets rise by one per queued message and are handled in order, so
// Handled >= ticket means this message and all earlier ones are done.
bool SimWindows::SendLocked(std::unique_lock<std::mutex>& hold, SimLayerWindow* window,
                            const SimWindowMessage& message) {
  const uint64_t ticket = window->QueueLocked(message);
  const os::WindowId id = window->Id();
  changed_.wait(hold, [&] {
    auto found = running_.find(id);
    return found == running_.end() || found->second != window || window->HandledLocked() >= ticket;
  });
  auto found = running_.find(id);
  return found != running_.end() && found->second == window;
}

// Drives sim::RunTimersFor over the windows. settle waits until every running window is idle, next
// picks the earliest timer of a running window, and fire sends the timer message and waits for it
// to be handled. Timers of windows that are not running are skipped but kept.
void SimWindows::RunTimersFor(uint32_t ms) {
  std::unique_lock<std::mutex> hold(lock_);
  std::pair<os::WindowId, uint32_t> due{};
  sim::RunTimersFor(
      Sim().clock, ms, [&] { changed_.wait(hold, [this] { return AllIdleLocked(); }); },
      [&]() -> SimTimer* {
        auto next = timers_.end();
        for (auto timer = timers_.begin(); timer != timers_.end(); ++timer) {
          if (running_.count(timer->first.first) == 0) continue;
          if (next == timers_.end() || timer->second.due_ms < next->second.due_ms) next = timer;
        }
        if (next == timers_.end()) return nullptr;
        // The key is remembered in due because fire takes no argument and the returned pointer
        // does not carry it.
        due = next->first;
        return &next->second;
      },
      [&] {
        SimWindowMessage message;
        message.kind = SimWindowMessage::kTimer;
        message.timer = due.second;
        // running_ still holds due.first here, because next checked it and the lock has not been
        // released between that check and fire.
        SendLocked(hold, running_[due.first], message);
      });
}

// Lists every timer still set for the window, including a window whose loop has ended.
std::vector<uint32_t> SimWindows::Timers(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<uint32_t> timers;
  for (const auto& [key, timer] : timers_) {
    if (key.first == window) timers.push_back(key.second);
  }
  return timers;
}

std::vector<std::string> SimWindows::TakeViolations() {
  std::lock_guard<std::mutex> hold(lock_);
  return std::exchange(violations_, {});
}

std::vector<CanvasCall> SimWindows::LastPaint() {
  std::lock_guard<std::mutex> hold(lock_);
  return last_paint_;
}

// Clears recorded violations and paint, the screen and the states of destroyed windows. Live
// windows, their timers and next_id_ are kept.
void SimWindows::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  violations_.clear();
  last_paint_.clear();
  screen_ = {};
  screen_origin_ = {};
  for (auto state = states_.begin(); state != states_.end();) {
    state = state->second.exists ? std::next(state) : states_.erase(state);
  }
}

}  // namespace px::sim
