#include <gtest/gtest.h>

#include <vector>

#include "program/frame_player.h"

namespace px::program {
namespace {

TEST(ProgramFramePlayer, DelayValuesBecomeMilliseconds) {
  const std::pair<int, int> cases[] = {{kMissingFrameDelay, 100}, {0, 10}, {1, 10}, {2, 20}, {7, 70}, {50, 500}};
  for (const auto& [hundredths, ms] : cases) EXPECT_EQ(FrameDelayMs(hundredths), ms) << hundredths;
}

// The (frame, delay) pairs a visible dialog goes through over `steps` timer firings.
std::vector<std::pair<int, int>> Play(FramePlayer& player, int first_delay, int steps) {
  std::vector<std::pair<int, int>> seen{{player.Frame(), first_delay}};
  for (int i = 0; i < steps; ++i) {
    const int delay = player.Step();
    seen.emplace_back(player.Frame(), delay);
  }
  return seen;
}

TEST(ProgramFramePlayer, FramesInOrderEachForItsDelayAndTheLastOneForItsDelayAndThePause) {
  FramePlayer player;
  player.SetVisible(true);
  const int first = player.Load({5, kMissingFrameDelay, 3});
  const std::vector<std::pair<int, int>> expected = {
      {0, 50}, {1, 100}, {2, 30 + kLoopPauseMs}, {0, 50}, {1, 100}, {2, 30 + kLoopPauseMs}};
  EXPECT_EQ(Play(player, first, 5), expected);
}

TEST(ProgramFramePlayer, ANewModelStartsItsOwnPictureFromTheFirstFrame) {
  FramePlayer player;
  player.SetVisible(true);
  player.Load({5, 5, 5});
  player.Step();
  EXPECT_EQ(player.Frame(), 1);
  EXPECT_EQ(player.Load({2, 4}), 20);
  EXPECT_EQ(player.Frame(), 0);
  EXPECT_EQ(player.Step(), 40 + kLoopPauseMs);
  EXPECT_EQ(player.Frame(), 1);
}

TEST(ProgramFramePlayer, StillPicturesAndNoPictureRunNoTimer) {
  const std::vector<std::vector<int>> pictures = {{}, {5}, {kMissingFrameDelay}};
  for (const std::vector<int>& delays : pictures) {
    FramePlayer player;
    player.SetVisible(true);
    EXPECT_EQ(player.Load(delays), 0) << delays.size();
    EXPECT_EQ(player.Step(), 0) << delays.size();
    EXPECT_EQ(player.Frame(), 0) << delays.size();
  }
  FramePlayer player;  // an animated model replaced by a still one stops the timer
  player.SetVisible(true);
  EXPECT_GT(player.Load({1, 1}), 0);
  EXPECT_EQ(player.Load({1}), 0);
}

TEST(ProgramFramePlayer, AHiddenDialogRunsNoTimerAndGoesOnWhereItStoppedWhenShown) {
  FramePlayer player;
  EXPECT_EQ(player.Load({1, 1, 1}), 0);  // created hidden
  EXPECT_EQ(player.SetVisible(true), 10);
  player.Step();
  EXPECT_EQ(player.SetVisible(false), 0);
  // A timer message already queued when the dialog hid re-arms nothing and keeps the frame.
  EXPECT_EQ(player.Step(), 0);
  EXPECT_EQ(player.Frame(), 1);
  EXPECT_EQ(player.Load({1, 1}), 0);  // a model change while hidden
  EXPECT_EQ(player.SetVisible(true), 10);
  EXPECT_EQ(player.Frame(), 0);
}

TEST(ProgramFramePlayer, NoMoreThanOneHundredFiringsASecondWhileShownAndNoneWhileHidden) {
  FramePlayer player;
  player.SetVisible(true);
  int delay = player.Load({0, 0, 0, 0});  // the shortest delays a picture can ask for
  int fired = 0;
  for (int elapsed = 0; elapsed + delay <= 1000 && delay > 0; elapsed += delay, delay = player.Step()) ++fired;
  EXPECT_LE(fired, 100);
  EXPECT_GT(fired, 0);
  player.SetVisible(false);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(player.Step(), 0);
}

}  // namespace
}  // namespace px::program
