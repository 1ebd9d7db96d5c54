// One hook recorder shared by the tests of a suite: started once (a hook thread per test
// would cost seconds under Wine) and cleared before each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "hook_recorder.h"

namespace px::test {

template <class Base>
class WithSuiteHooks : public Base {
 public:
  static void SetUpTestSuite() {
    hooks_ = std::make_unique<HookRecorder>();
    hooked_ = hooks_->Start();
  }
  static void TearDownTestSuite() { hooks_.reset(); }

 protected:
  void SetUp() override {
    ASSERT_TRUE(hooked_) << "low-level hooks could not be installed";
    hooks_->Clear();
  }

  static inline std::unique_ptr<HookRecorder> hooks_;
  static inline bool hooked_ = false;
};

}  // namespace px::test
