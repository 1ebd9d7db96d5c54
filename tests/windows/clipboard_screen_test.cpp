// The clipboard history and the translator of PXLIB.dll on a real screen, with a program
// in front whose edit control has the focus: action 36 shows the last copies and a click
// pastes the chosen one into the program; action 22 translates the selection through the
// loopback service (tests/web/loopback_https.py) and shows the answer, or pastes it over
// the selection. Neither popup takes the focus from the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "library_screen.h"
#include "pxlib.h"

namespace {

void Pump(DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  do {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);  // the edit control copies and pastes on characters
      DispatchMessageW(&message);
    }
    Sleep(5);
  } while (GetTickCount64() < end);
}

// Waits (bounded) until `done` holds, handling this thread's messages meanwhile: the test
// program's own windows copy and paste on them.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms = 10000) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  while (!done() && GetTickCount64() < end) Pump(10);
  return done();
}

using px::test::LibrarySession;
using px::test::LibraryWindow;

::testing::Environment* const kLibrary =
    ::testing::AddGlobalTestEnvironment(new LibrarySession(PX_WINDOW_CLIPBOARD_HISTORY));

// A program in front: one edit control with the keyboard focus.
class EditProgram {
 public:
  explicit EditProgram(const wchar_t* text) {
    edit_ = CreateWindowExW(0, L"EDIT", text, WS_POPUP | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 100, 650, 600, 40,
                            nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(edit_);
    SetFocus(edit_);
    SendMessageW(edit_, EM_SETSEL, 0, -1);
    Pump(200);
  }
  ~EditProgram() { DestroyWindow(edit_); }

  HWND handle() const { return edit_; }
  std::wstring Text() const {
    wchar_t text[256] = {};
    GetWindowTextW(edit_, text, 256);
    return text;
  }

 private:
  HWND edit_ = nullptr;
};

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void Copy(const wchar_t* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(GlobalLock(memory), text, bytes);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  Pump(300);  // the history's thread reads it
}

void ClickAt(int x, int y) {
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  inputs[0].mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

TEST(OneMonitorScreen, Action36PastesTheClickedCopyIntoTheProgramInFront) {
  EditProgram program(L"");
  Copy(L"first copy");
  Copy(L"second copy");
  Copy(L"third copy");
  PX_ExecuteAction(36, nullptr, 0, 0, nullptr);
  HWND popup = LibraryWindow(PX_WINDOW_CLIPBOARD_HISTORY);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(popup) != FALSE; }));
  EXPECT_EQ(GetForegroundWindow(), program.handle()) << "the popup never takes the focus";
  RECT area{};
  GetWindowRect(popup, &area);
  // A 1280-pixel monitor: tiles of 256 x 170, 10 apart; tile 1 holds the second newest.
  ClickAt(area.left + 10 + 256 + 10 + 60, area.top + 10 + 120);
  EXPECT_TRUE(PumpUntil([&] { return program.Text() == L"second copy"; })) << "the edit holds "
      << std::string(program.Text().begin(), program.Text().end());
  EXPECT_FALSE(IsWindowVisible(popup));
}

TEST(OneMonitorScreen, Action22ShowsTheTranslationOfTheSelection) {
  EditProgram program(L"hello world");
  const uint8_t show[2] = {0, 0};
  PX_ExecuteAction(22, show, 2, 1, nullptr);
  // The popup is made on first use.
  EXPECT_TRUE(PumpUntil([] { return IsWindowVisible(LibraryWindow(PX_WINDOW_TRANSLATOR)) != FALSE; }));
  Pump(1500);  // the answer comes (the clipboard is left alone meanwhile)
  EXPECT_EQ(ClipboardText(), L"Bonjour le monde [en]");
  EXPECT_EQ(program.Text(), L"hello world");
  EXPECT_EQ(GetForegroundWindow(), program.handle()) << "the popup never takes the focus";
  Pump(500);  // the capture ends
}

TEST(OneMonitorScreen, Action22InReplaceModePastesTheTranslationOverTheSelection) {
  EditProgram program(L"hello world");
  const uint8_t replace[2] = {1, 0};
  PX_ExecuteAction(22, replace, 2, 1, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return program.Text() == L"Bonjour le monde [en]"; }));
  Pump(500);
}

}  // namespace
