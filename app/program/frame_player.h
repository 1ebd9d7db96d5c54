// Steps the frames of the current model's animated picture on timer 913. The player only
// decides which frame shows and when the timer fires next; the dialog selects the frame
// in its picture and repaints. A timer delay of 0 means: no timer runs.
#pragma once

#include <cstdint>
#include <vector>

namespace px::program {

constexpr uint32_t kFrameTimer = 913;
constexpr int kMissingFrameDelay = -1;  // a frame without a delay value
constexpr int kLoopPauseMs = 1000;       // after the last frame, before the first again

// A frame's delay in ms from its delay value in hundredths of a second: 100 ms when the
// value is missing, at least 10 ms.
int FrameDelayMs(int hundredths);

class FramePlayer {
 public:
  // A new picture (the model changed) with one delay value per frame, in frame order:
  // back to frame 0. Returns the delay to arm the timer with.
  int Load(const std::vector<int>& delays);
  // The dialog was shown or hidden: a hidden dialog runs no timer; shown again, the
  // player goes on from the frame it stopped at. Returns the delay to arm the timer with.
  int SetVisible(bool visible);
  // The timer fired: the next frame, after the last one the first. Returns the delay to
  // arm the timer with.
  int Step();

  int Frame() const { return frame_; }
  bool Animated() const { return delays_.size() > 1; }

 private:
  int Delay() const;

  std::vector<int> delays_;  // ms
  int frame_ = 0;
  bool visible_ = false;
};

}  // namespace px::program
