// Test tables whose rows carry a `name`: the row's name becomes the test's name.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace px::test {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace px::test
