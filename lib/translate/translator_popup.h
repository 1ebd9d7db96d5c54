// The translator popup and its captures (action 22). The popup's thread alone touches
// the popup: it shows text, runs the wait animation (timers 12 and 13), the delay
// before a re-translation (timer 15), the header's buttons, moves and resizes. Captures
// and re-translations run on short threads of their own, one at a time (the busy flag),
// and only post to it. The popup is shown without activation, over every window.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "actions/clipboard_tools.h"
#include "core/window_thread.h"
#include "os/threads.h"
#include "os/window.h"
#include "translate/translator_layout.h"

namespace px::translate {

// Timers of the popup.
constexpr uint32_t kAnimationTimer = 12;
constexpr uint32_t kAnimationLimitTimer = 13;
constexpr uint32_t kRetranslateTimer = 15;
constexpr uint32_t kAnimationFirstMs = 1;
constexpr uint32_t kAnimationStepMs = 150;
constexpr uint32_t kAnimationLimitMs = 5000;
constexpr uint32_t kRetranslateDelayMs = 100;

// The web calls of a capture; the library's own reach the services.
struct WebCalls {
  std::function<os::Text(const os::Text&)> translate;
  std::function<std::optional<os::Text>(const os::Text&)> summarize;
};
WebCalls ServiceCalls();

class TranslatorPopup : public actions::TranslatorControl, private os::WindowHandler {
 public:
  TranslatorPopup(os::Platform& os, os::ThreadPort& threads, WebCalls web = ServiceCalls());
  // Waits (bounded) for captures still running, which use this object.
  ~TranslatorPopup() override;
  TranslatorPopup(const TranslatorPopup&) = delete;
  TranslatorPopup& operator=(const TranslatorPopup&) = delete;

  // Starts the popup's thread, which makes the popup hidden; waits (bounded) for it.
  bool Start();
  // The popup's thread starts when the popup is first asked for (a capture or a
  // message), with the popup as Start makes it.
  void StartOnDemand();
  // Ends the popup's thread; nothing starts on demand after it. Captures still running
  // post to nothing.
  void Stop();
  bool StartCapture(const uint8_t* parameters, int length) override;
  // Shows `text` in the popup (px_translatorMessage); from any thread, returns at once.
  void Message(const os::Text& text);
  bool Busy() const { return busy_.load(); }
  // The trimmed text last sent for translation.
  os::Text LastSource();

 private:
  enum PopupRequest : uint32_t { kShowText = 1, kStartWaiting, kStopWaiting };

  static os::WindowOptions Options();
  // The popup's thread, before its window is made.
  void PlaceFirst();
  bool Post(os::WindowRequest request);
  // Runs `work` on a short thread of its own while the busy flag is taken.
  bool StartBusyThread(const char* name, std::function<void(uint64_t)> work);
  void Capture(const uint8_t* parameters, int length, uint64_t id);
  void Retranslate(uint64_t id);

  void OnTimer(uint32_t timer) override;
  void OnRequest(const os::WindowRequest& request) override;
  void OnPaint() override;
  void OnPointer(const os::PointerEvent& event) override;
  void OnCaptureLost() override { dragging_ = false; }
  void ShowText(const os::Text& text);
  void Click(os::Point client);
  void Close();
  void Paint();

  os::Platform& os_;
  os::ThreadPort& threads_;
  const WebCalls web_;
  core::WindowThread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  int helpers_ = 0;                 // capture and re-translation threads running
  os::Text last_source_;            // under lock_
  std::atomic<bool> busy_{false};
  std::atomic<uint64_t> run_id_{0};      // of the capture or re-translation last started
  std::atomic<uint64_t> dismissed_id_{0};  // the run during which the user closed the popup

  // The popup's thread only.
  os::Rect area_;
  bool visible_ = false;
  os::Text text_;
  int first_line_ = 0;
  bool more_below_ = false;
  bool dragging_ = false;
  int drag_edges_ = 0;
  os::Point drag_from_;
  os::Rect drag_start_;
  int animation_position_ = 0;
  os::PixelImage picture_;
};

}  // namespace px::translate
