/*
 * Keeps one shield window per tool monitor, each running on its own ToolWindow thread.
 * InputShields posts show and hide requests to them. A shield's OnRequest fills a picture of the
 * empty colour over its area and shows it layered. Its OnPointer passes wheel turns, and every
 * other pointer event as a move, to the ShieldListener on that thread.
 */
#include "tools/presentation/input_shields.h"

#include "core/window_title.h"
#include "tools/presentation/tool_geometry.h"

namespace px::tools::presentation {
namespace {

enum Request : uint32_t { kShow = 1, kHide = 2 };

os::WindowOptions Options() {
  os::WindowOptions options;
  options.title = core::RandomWindowTitle(u"ALPWIN");
  options.overlay = true;
  options.catches_mouse = true;
  return options;
}

}  // namespace

class InputShields::Shield : private os::WindowHandler {
 public:
  Shield(os::Platform& os, os::ThreadPort& threads, ShieldListener* listener)
      : listener_(listener), window_(os, threads, "input shield", Options(), this) {}

  bool Ensure() { return window_.Ensure(); }
  void Show(const os::Rect& area) { window_.Post(kShow, area.right, {area.left, area.top}, area.bottom); }
  void Hide() { window_.Post(kHide); }
  void Stop() { window_.Stop(); }
  os::WindowId Id() const { return window_.Id(); }

 private:
  void OnRequest(const os::WindowRequest& request) override {
    if (request.code == kHide) {
      visible_ = false;
      window_.own()->Hide();
      return;
    }
    if (request.code != kShow) return;
    // Unpacked in the same order that Show packed it: left and top from point, right from value,
    // bottom from value2.
    area_ = {request.point.x, request.point.y, static_cast<int>(request.value), static_cast<int>(request.value2)};
    // An empty or inverted area is ignored, and the previous visibility stays as it was.
    if (area_.width() <= 0 || area_.height() <= 0) return;
    picture_ = {area_.width(), area_.height(),
                std::vector<uint32_t>(static_cast<size_t>(area_.width()) * area_.height(), kEmptyColour)};
    // visible_ follows whether the layered show succeeded, so OnPaint repaints only a picture that
    // is up.
    visible_ = window_.own()->ShowLayered(picture_, area_, 255);
  }
  void OnTimer(uint32_t) override {}
  void OnPaint() override {
    if (visible_) window_.own()->ShowLayered(picture_, area_, 255);
  }
  void OnPointer(const os::PointerEvent& event) override {
    if (event.action == os::PointerAction::kWheel) {
      listener_->WheelTurned(event.wheel);
    } else {
      // Every non-wheel action, clicks included, is reported as a move to its screen point.
      listener_->PointerMoved(event.point);
    }
  }

  ShieldListener* listener_;
  ToolWindow window_;
  // Owner thread.
  bool visible_ = false;
  os::Rect area_;
  os::PixelImage picture_;
};

InputShields::InputShields(os::Platform& os, os::ThreadPort& threads, ShieldListener* listener) {
  // All three shields exist from construction; their windows start later, in Ensure.
  for (auto& shield : shields_) shield = std::make_unique<Shield>(os, threads, listener);
}

InputShields::~InputShields() { Stop(); }

void InputShields::Create() {
  for (auto& shield : shields_) shield->Ensure();
}

void InputShields::Show(const std::vector<os::Rect>& monitors) {
  shown_.store(true);
  for (size_t i = 0; i < shields_.size(); ++i) {
    // Shields beyond the monitor count hide: with two monitors, shield 2 hides.
    if (i >= monitors.size()) {
      shields_[i]->Hide();
    } else if (shields_[i]->Ensure()) {
      shields_[i]->Show(monitors[i]);
    }
  }
}

void InputShields::Hide() {
  shown_.store(false);
  for (auto& shield : shields_) shield->Hide();
}

// An index out of range gives 0.
os::WindowId InputShields::Id(size_t index) const { return index < shields_.size() ? shields_[index]->Id() : 0; }

void InputShields::Stop() {
  for (auto& shield : shields_) shield->Stop();
}

}  // namespace px::tools::presentation
