/*
 * Checks how host events become dialog actions and how they cross threads. HostEventQueue copies
 * each posted event, keeps only those the dialog acts on, wakes its owner once per batch and drops
 * posts past its capacity. ReloadGate lets one reload run at a time, with one more queued behind
 * it.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "program/host_events.h"

namespace px::program {
namespace {

TEST(ProgramHostEvents, KindsTheDialogActsOn) {
  // In these cases only the first five kinds map to an action; every other kind, including the
  // unknown 99, maps to kIgnore.
  const std::pair<int32_t, HostEventAction> cases[] = {
      {0, HostEventAction::kDetect},           {2, HostEventAction::kDetect},
      {4, HostEventAction::kReloadSoon},       {6, HostEventAction::kDetectAndRepaint},
      {13, HostEventAction::kKeyToCapture},    {1, HostEventAction::kIgnore},
      {3, HostEventAction::kIgnore},           {11, HostEventAction::kIgnore},
      {12, HostEventAction::kIgnore},          {99, HostEventAction::kIgnore},
  };
  for (const auto& [kind, action] : cases) EXPECT_EQ(ActionForEvent(kind), action) << kind;
}

TEST(ProgramHostEvents, QueueKeepsCopiesInOrderAndWakesOncePerBatch) {
  // Counts wake callbacks: three posts before any Take give one wake, and a post after Take has
  // emptied the queue gives a second.
  int wakes = 0;
  HostEventQueue queue([&] { ++wakes; });
  PX_KEY_EVENT_BLOCK key{0, 0x41, 0x1E, 1};
  queue.Post(HostEvent{PX_EVENT_DEVICE_ADDED, 0, 0, 0});
  queue.Post(HostEvent{PX_EVENT_MOUSE_HOOK, 0, 0, 0});  // not the dialog's business
  queue.Post(HostEvent{PX_EVENT_KEY, reinterpret_cast<uintptr_t>(&key), 0, 0});
  key.vkey = 0;  // the block is the library's: only the copy counts
  EXPECT_EQ(wakes, 1);

  auto first = queue.Take();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, PX_EVENT_DEVICE_ADDED);
  auto second = queue.Take();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->kind, PX_EVENT_KEY);
  EXPECT_EQ(second->key.vkey, 0x41u);
  EXPECT_EQ(second->key.down, 1u);
  EXPECT_FALSE(queue.Take());

  queue.Post(HostEvent{PX_EVENT_ENUMERATION_DONE, 0, 0, 0});
  EXPECT_EQ(wakes, 2);
}

TEST(ProgramHostEvents, FullQueueDropsNewEvents) {
  // A null wake callback is accepted; of kCapacity + 5 posts only the first kCapacity are kept.
  HostEventQueue queue(nullptr);
  for (size_t i = 0; i < HostEventQueue::kCapacity + 5; ++i) queue.Post(HostEvent{PX_EVENT_DEVICE_CHANGED, 0, 0, 0});
  size_t taken = 0;
  while (queue.Take()) ++taken;
  EXPECT_EQ(taken, HostEventQueue::kCapacity);
}

TEST(ProgramHostEvents, EventsFromManyThreadsAllArrive) {
  HostEventQueue queue(nullptr);
  // Four threads post 20 events each with no Take in between, so the expected 80 relies on
  // kCapacity being at least 80.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&queue] {
      for (int i = 0; i < 20; ++i) queue.Post(HostEvent{PX_EVENT_DEVICE_REMOVED, 0, 0, 0});
    });
  }
  for (std::thread& thread : threads) thread.join();
  int taken = 0;
  while (queue.Take()) ++taken;
  EXPECT_EQ(taken, 80);
}

TEST(ProgramReloadGate, OneReloadAtATimeAndOneMoreForRequestsMeanwhile) {
  ReloadGate gate;
  // Request returns true only when no reload is running; Finished asks for one more run if
  // requests came meanwhile, then returns false, after which Request opens again.
  EXPECT_TRUE(gate.Request());
  EXPECT_FALSE(gate.Request());
  EXPECT_FALSE(gate.Request());
  EXPECT_TRUE(gate.Finished());   // run once more for the two requests
  EXPECT_FALSE(gate.Finished());  // and then stop
  EXPECT_TRUE(gate.Request());
}

}  // namespace
}  // namespace px::program
