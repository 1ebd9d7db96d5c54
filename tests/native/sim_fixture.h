// A test fixture over the simulated platform: a clean machine and a running worker for
// every test, and the injected input and shell calls described as short lines, in the
// order they happened, that tests compare. A line made on another thread than the
// test's (the worker's) ends in " [library thread]".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "actions/worker.h"
#include "library/library.h"
#include "os/sim/sim_platform.h"
#include "os/threads.h"
#include "pxlib.h"

namespace px::test {

std::string Narrow(const std::u16string& text);
std::string DescribeInput(const os::InputRecord& record);
std::string DescribeShell(const os::ShellCommand& command);
std::string DescribeShell(const sim::ShellEffect& effect);

// A trigger of the middle mouse button: M goes down with the button and up with it.
PX_TRIGGER_DEF MiddleHoldsM();

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What was injected or opened since the last call, one line each.
  std::vector<std::string> TakeObservations();

  // Runs one action edge, lets the worker finish and returns the observations.
  std::vector<std::string> Execute(uint8_t code, std::vector<uint8_t> list, bool pressed,
                                   const std::u16string& text = u"");

  sim::SimPlatform& sim = sim::Sim();
  // The action worker that the test's actions run on.
  actions::Worker worker{os::Current(), os::Threads()};
  // The library's parts on the simulated ports: tests of the input paths start its
  // input threads (beside `worker`); they stop with the test.
  library::Library library{os::Current(), os::Threads()};

 private:
  std::thread::id test_thread_;
  size_t records_seen_ = 0;
  size_t effects_seen_ = 0;
};

}  // namespace px::test
