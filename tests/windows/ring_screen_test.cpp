// The ring menu of PXLIB.dll on a real screen (a screen1 session, with a compositor):
// code 34 opens it at the cursor, a hovered slot lights up and shows its name after the
// dwell, a click on a slot hides the ring and runs the slot's action, and a right click
// opens the picker, the system's menu window.
#include <gtest/gtest.h>

#include <cmath>

#include "hook_recorder.h"
#include "library_screen.h"
#include "screen_harness.h"

namespace px::test {
namespace {

constexpr uint32_t kBackdrop = 0x3A6EA5;
constexpr uint32_t kSlotDisc = 0xFFDCDCDC;
constexpr uint32_t kHoveredDisc = 0xFFB4B4B4;
constexpr uint32_t kLabelWhite = 0xFFFFFFFF;

HWND RingWindow() { return LibraryWindow(PX_WINDOW_RING_MENU); }

// The ring's window is made on first use (Open).
::testing::Environment* const kLibrary = ::testing::AddGlobalTestEnvironment(new LibrarySession);

void Mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

// A ring of S = a sixth of the screen's width around the screen's centre: slot 1 holds a
// key action (F9), slot 2 a name only.
class RingScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    PX_MENU_BUTTON_DATA items[3] = {};
    wcscpy(items[0].name, L"Close");
    items[0].default_ring = 1;
    wcscpy(items[1].name, L"Press F9");
    items[1].default_ring = 2;
    items[1].define.type = 2;
    items[1].define.press[0] = 1;
    items[1].define.press[1] = VK_F9;
    wcscpy(items[2].name, L"Wide label");
    items[2].default_ring = 3;
    items[2].define.type = 11;
    PX_SetMenuItems(items, 3);
    size_ = GetSystemMetrics(SM_CXSCREEN) / 6.0;
    centre_ = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
    ASSERT_TRUE(MoveCursor(centre_.x, centre_.y));
  }

  void TearDown() override {
    px_checkFunctionClose();
    WaitUntil([] { return !IsWindowVisible(RingWindow()); });
  }

  // A point of slot `slot`'s disc away from its number: the lower part of the disc.
  POINT DiscPoint(int slot) const {
    const double angle = ((slot - 1) * 40 - 90) * 3.14159265358979323846 / 180;
    return {centre_.x + static_cast<LONG>(std::lround(0.36 * size_ * std::cos(angle))),
            centre_.y + static_cast<LONG>(std::lround(0.36 * size_ * std::sin(angle) + size_ / 10 * 0.6))};
  }

  POINT SlotCentre(int slot) const {
    const POINT disc = DiscPoint(slot);
    return {disc.x, disc.y - static_cast<LONG>(std::lround(size_ / 10 * 0.6))};
  }

  void Open() {
    const uint8_t show[2] = {1, 0};
    ASSERT_EQ(PX_ExecuteAction(34, show, 2, 1, nullptr), 1);
    Screenshot shot;
    const POINT disc = DiscPoint(1);
    ASSERT_TRUE(WaitForScreen([&](const Screenshot& s) { return Near(s.At(disc.x, disc.y), kSlotDisc, 10); }, &shot))
        << Hex(shot.At(disc.x, disc.y));
  }

  SolidWindow backdrop_{RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, kBackdrop};
  double size_ = 0;
  POINT centre_{};
};

TEST_F(RingScreen, Code34ShowsTheRingAtTheCursorAndAHoveredSlotShowsItsName) {
  Open();
  const HWND ring = RingWindow();
  RECT area{};
  GetWindowRect(ring, &area);
  EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYSCREEN) - 1);
  EXPECT_EQ(GetWindowLongW(ring, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);

  const POINT over = SlotCentre(2);
  ASSERT_TRUE(MoveCursor(over.x, over.y));
  const POINT disc = DiscPoint(2);
  Screenshot shot;
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& s) { return Near(s.At(disc.x, disc.y), kHoveredDisc, 10); }, &shot))
      << "slot 2 is not lit: " << Hex(shot.At(disc.x, disc.y));
  // The name label lies outside slot 2, its bottom-left corner at the anchor past the
  // slot (up and to the right): white after the dwell, beside its text.
  const double angle = (40 - 90) * 3.14159265358979323846 / 180;
  const double reach = 0.36 * size_ + static_cast<int>(size_) / 14 * 0.8 * 0.2 + 4 + size_ / 10;
  const int label_x = centre_.x + static_cast<int>(reach * std::cos(angle)) + 6;
  const int label_y = centre_.y + static_cast<int>(reach * std::sin(angle)) - 5;
  EXPECT_TRUE(WaitForScreen([&](const Screenshot& s) { return Near(s.At(label_x, label_y), kLabelWhite, 16); }, &shot))
      << "no label: " << Hex(shot.At(label_x, label_y));
}

// With the compositor the translucent cone from the centre to slot 1 blends over the
// window below: neither the window's colour nor the cone's own.
TEST_F(RingScreen, TheConeBlendsOverTheWindowBelow) {
  Open();
  const int x = centre_.x, y = centre_.y - static_cast<int>(0.18 * size_);
  Screenshot shot;
  ASSERT_TRUE(WaitForScreen([](const Screenshot&) { return true; }, &shot));
  const uint32_t cone = shot.At(x, y);
  const int red = cone >> 16 & 0xFF, blue = cone & 0xFF;
  const int green = cone >> 8 & 0xFF;
  EXPECT_GT(red, 0x3A + 8) << Hex(cone) << ": the grey cone lightens the window's red";
  EXPECT_GT(green, 0x6E + 8) << Hex(cone) << ": and its green";
  EXPECT_GT(blue, red + 16) << Hex(cone) << ": yet the window's blue shows through the grey";
}

TEST_F(RingScreen, AClickOnASlotHidesTheRingAndRunsItsAction) {
  HookRecorder hooks;
  ASSERT_TRUE(hooks.Start());
  Open();
  const POINT over = SlotCentre(1);
  ASSERT_TRUE(MoveCursor(over.x, over.y));
  Sleep(100);
  hooks.Clear();
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(WaitUntil([] { return !IsWindowVisible(RingWindow()); }));
  bool f9 = false;
  const std::vector<HookEvent> events = hooks.WaitFor(3);
  for (const HookEvent& event : events) f9 = f9 || (event.keyboard && event.vk == VK_F9);
  EXPECT_TRUE(f9) << "the slot's key was not pressed: " << ::testing::PrintToString(events);
}

TEST_F(RingScreen, ARightClickOpensThePickerMenu) {
  Open();
  const POINT over = SlotCentre(2);
  ASSERT_TRUE(MoveCursor(over.x, over.y));
  Sleep(100);
  Mouse(MOUSEEVENTF_RIGHTDOWN);
  Mouse(MOUSEEVENTF_RIGHTUP);
  HWND menu = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (menu = FindWindowW(L"#32768", nullptr)) != nullptr && IsWindowVisible(menu); }));
  // A click on the second entry, "Press F9" (the first, "Close", does nothing when
  // chosen): entries are S / 15 x 1.8 pixels high, below the menu's frame.
  Sleep(300);  // the menu settles at its place
  RECT area{};
  GetWindowRect(menu, &area);
  const int entry = static_cast<int>(std::floor(size_ / 15 * 1.8));
  ASSERT_TRUE(MoveCursor(area.left + 30, area.top + 3 + entry + entry / 2));
  Sleep(100);
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Mouse(MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }));
  EXPECT_TRUE(IsWindowVisible(RingWindow())) << "the ring stays open";
  PX_MENU_SLOT_CHOICE choices[10] = {};
  ASSERT_TRUE(WaitUntil([&] { return PX_GetMenuItems(choices, 10) == 1; })) << "the ring's thread records the choice";
  EXPECT_EQ(choices[0].slot, 2);
  EXPECT_EQ(choices[0].choice.index, 1u);
  EXPECT_EQ(choices[0].choice.define.press[1], VK_F9);
}

}  // namespace
}  // namespace px::test
