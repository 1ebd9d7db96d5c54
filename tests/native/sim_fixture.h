// A test fixture over the simulated platform: a clean machine for every test, and the
// injected input and shell calls described as short lines that tests compare.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/sim/sim_platform.h"
#include "pxlib.h"

namespace px::test {

std::string Narrow(const std::u16string& text);
std::string DescribeInput(const os::InputRecord& record);
std::string DescribeShell(const os::ShellCommand& command);

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What was injected or opened since the last call, one line each.
  std::vector<std::string> TakeObservations();

  // Runs one action edge and returns its observations.
  std::vector<std::string> Execute(uint8_t code, std::vector<uint8_t> list, bool pressed,
                                   const std::u16string& text = u"");

  sim::SimPlatform& sim = sim::Sim();

 private:
  size_t records_seen_ = 0;
  size_t commands_seen_ = 0;
  int toggles_seen_ = 0;
  int locks_seen_ = 0;
};

}  // namespace px::test
