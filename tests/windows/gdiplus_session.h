// GDI+ for the whole test program, as a host starts it before the library draws or
// decodes pictures; including this header is enough.
#pragma once

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>

namespace px::test {

class GdiplusSession : public ::testing::Environment {
 public:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

inline ::testing::Environment* const kGdiplusSession = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

}  // namespace px::test
