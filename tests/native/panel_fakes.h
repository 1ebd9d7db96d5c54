// Stand-ins for the adjustment panel and the notification window that record what the
// actions and input paths asked of them, and a COM session with a brightness control.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "actions/panel_control.h"
#include "core/notices.h"
#include "os/sim/sim_platform.h"

namespace px::test {

// One request, as a short line ("show editor", "fade 50", "cursor 3,4"), with its stamp
// on the simulated platform's order of effects.
struct PanelCall {
  std::string line;
  sim::Stamp stamp;
};

class FakePanel : public actions::PanelControl {
 public:
  bool Showing() override { return showing_; }
  int HoveredSegment() override { return segment_; }
  void Show(bool editor_mode) override {
    os::Point cursor;
    sim::Sim().desktop.CursorPos(&cursor);
    std::lock_guard<std::mutex> hold(lock_);
    showing_ = true;
    just_shown_ = true;
    shown_at_ = cursor;
    Record(editor_mode ? "show editor" : "show");
  }
  void FadeOut(uint32_t delay_ms) override {
    std::lock_guard<std::mutex> hold(lock_);
    Record("fade " + std::to_string(delay_ms));
  }
  void CursorMoved(os::Point screen) override {
    std::lock_guard<std::mutex> hold(lock_);
    Record("cursor " + std::to_string(screen.x) + "," + std::to_string(screen.y));
  }
  bool JustShown() override { return just_shown_; }
  void ClearJustShown() override { just_shown_ = false; }
  os::Point ShownAt() override {
    std::lock_guard<std::mutex> hold(lock_);
    return shown_at_;
  }

  // A panel that shows, shown at `at`, with `segment` hovered.
  void SetShowing(bool just_shown, int segment = -1, os::Point at = {}) {
    std::lock_guard<std::mutex> hold(lock_);
    showing_ = true;
    just_shown_ = just_shown;
    segment_ = segment;
    shown_at_ = at;
  }

  // Hidden again (as after a fade-out), keeping the last hovered segment.
  void Hide() { showing_ = false; }

  // The requests since the last call; a request made on another thread than the
  // test's ends in " [library thread]".
  std::vector<std::string> TakeLines() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> lines;
    for (const PanelCall& call : calls_) {
      lines.push_back(call.stamp.thread == test_thread_ ? call.line : call.line + " [library thread]");
    }
    calls_.clear();
    return lines;
  }
  std::vector<PanelCall> Calls() {
    std::lock_guard<std::mutex> hold(lock_);
    return calls_;
  }

 private:
  void Record(const std::string& line) { calls_.push_back(PanelCall{line, sim::NextStamp()}); }

  std::mutex lock_;
  std::thread::id test_thread_ = std::this_thread::get_id();
  std::atomic<bool> showing_{false};
  std::atomic<bool> just_shown_{false};
  std::atomic<int> segment_{-1};
  os::Point shown_at_;
  std::vector<PanelCall> calls_;
};

// Notices as lines: "60% 1000 ms at -1,-1".
class FakeNotices : public core::NoticeSink {
 public:
  explicit FakeNotices(std::vector<std::string>* log) : log_(log) {}
  void Notify(const os::Text& text, int duration_ms, int x, int y) override {
    std::string line(text.begin(), text.end());
    std::lock_guard<std::mutex> hold(lock_);
    log_->push_back("notice " + line + " " + std::to_string(duration_ms) + " ms at " + std::to_string(x) + "," +
                    std::to_string(y));
  }

 private:
  std::mutex lock_;
  std::vector<std::string>* log_;
};

}  // namespace px::test
