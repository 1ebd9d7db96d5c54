#include "program/frame_player.h"

#include <algorithm>

namespace px::program {

int FrameDelayMs(int hundredths) {
  if (hundredths == kMissingFrameDelay) return 100;
  return std::max(10, hundredths * 10);
}

int FramePlayer::Load(const std::vector<int>& delays) {
  delays_.clear();
  for (int value : delays) delays_.push_back(FrameDelayMs(value));
  frame_ = 0;
  return Delay();
}

int FramePlayer::SetVisible(bool visible) {
  visible_ = visible;
  return Delay();
}

int FramePlayer::Step() {
  if (!Animated() || !visible_) return 0;
  frame_ = (frame_ + 1) % static_cast<int>(delays_.size());
  return Delay();
}

// The current frame stays for its own delay; the last one for its delay and the pause.
int FramePlayer::Delay() const {
  if (!Animated() || !visible_) return 0;
  const bool last = frame_ == static_cast<int>(delays_.size()) - 1;
  return delays_[frame_] + (last ? kLoopPauseMs : 0);
}

}  // namespace px::program
