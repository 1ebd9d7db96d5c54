// What the screen tests of PXLIB.dll's windows share: the library running for the whole
// test program, as in a host, the library's windows by role, bounded waits and cursor
// moves that wait until the system reports the cursor there.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "pxlib.h"

namespace px::test {

// Waits (a few seconds at most) until `done` holds.
inline bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) Sleep(10);
  return done();
}

inline HWND LibraryWindow(int role) { return static_cast<HWND>(px_libraryWindow(role)); }

inline bool CursorAt(int x, int y) {
  POINT at{};
  return GetCursorPos(&at) && at.x == x && at.y == y;
}

// Moves the cursor and waits until the system reports it there; a failure of the test
// when it does not arrive. Under load the X server may report an earlier pointer
// position after the move and take the cursor back, so the move is made again until
// the cursor stays.
inline bool MoveCursor(int x, int y) {
  const bool arrived = WaitUntil([&] {
    if (CursorAt(x, y)) return true;
    SetCursorPos(x, y);
    return false;
  });
  EXPECT_TRUE(arrived) << "the cursor did not reach " << x << "," << y;
  return arrived;
}

// A mouse event at (x, y) on the primary monitor as a mouse sends it: the position
// travels with the button, so a press cannot land where the pointer was before.
inline void SendMouseAt(int x, int y, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
  Sleep(30);
}

// PX_InitLib before the first test and PX_FreeLib after the last. With a role, the tests
// begin once the library's window of that role exists (a loaded machine may take a
// while to make it).
class LibrarySession : public ::testing::Environment {
 public:
  explicit LibrarySession(int wait_for_role = 0) : role_(wait_for_role) {}
  void SetUp() override {
    ASSERT_EQ(PX_InitLib(nullptr, nullptr, 0), 1);
    if (role_ != 0) {
      ASSERT_TRUE(WaitUntil([this] { return LibraryWindow(role_) != nullptr; }));
    }
  }
  void TearDown() override { PX_FreeLib(); }

 private:
  int role_;
};

}  // namespace px::test
