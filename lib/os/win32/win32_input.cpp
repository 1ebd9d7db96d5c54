// Synthesised input through SendInput.
#include "os/win32/win32_platform.h"

namespace px::os::win32 {
namespace {

// These checks let SystemInput copy a record's flags straight into dwFlags with no translation; if
// any port constant drifted from the system's value the build fails instead of injecting the wrong
// event.
static_assert(kKeyExtended == KEYEVENTF_EXTENDEDKEY && kKeyUp == KEYEVENTF_KEYUP && kKeyScanCode == KEYEVENTF_SCANCODE,
              "key flags are the system's");
static_assert(kMouseMove == MOUSEEVENTF_MOVE && kMouseLeftDown == MOUSEEVENTF_LEFTDOWN &&
                  kMouseLeftUp == MOUSEEVENTF_LEFTUP && kMouseRightDown == MOUSEEVENTF_RIGHTDOWN &&
                  kMouseRightUp == MOUSEEVENTF_RIGHTUP && kMouseMiddleDown == MOUSEEVENTF_MIDDLEDOWN &&
                  kMouseMiddleUp == MOUSEEVENTF_MIDDLEUP && kMouseXDown == MOUSEEVENTF_XDOWN &&
                  kMouseXUp == MOUSEEVENTF_XUP && kMouseWheel == MOUSEEVENTF_WHEEL &&
                  kMouseHWheel == MOUSEEVENTF_HWHEEL,
              "mouse flags are the system's");
static_assert(kWheelDelta == WHEEL_DELTA, "one wheel notch");
// ForegroundLayout and ScanCodeOf reinterpret a KeyboardLayout as an HKL and back, which needs the
// two to be the same size.
static_assert(sizeof(KeyboardLayout) == sizeof(HKL), "a layout holds an HKL");

// Records per SendInput call; the library injects at most eight at once.
constexpr int kChunk = 16;

// Any record that is not keyboard input becomes mouse input. A time of 0 lets the system stamp the
// event. The cast keeps the bits of mouse_data, so a wheel value of -120 arrives as the signed
// notch the system expects.
INPUT SystemInput(const InputRecord& record) {
  INPUT input = {};
  if (record.kind == InputKind::kKeyboard) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = record.vk;
    input.ki.wScan = record.scan;
    input.ki.dwFlags = record.flags;
    input.ki.time = 0;
    input.ki.dwExtraInfo = record.extra;
  } else {
    input.type = INPUT_MOUSE;
    input.mi.dx = record.dx;
    input.mi.dy = record.dy;
    input.mi.mouseData = static_cast<DWORD>(record.mouse_data);
    input.mi.dwFlags = record.flags;
    input.mi.time = 0;
    input.mi.dwExtraInfo = record.extra;
  }
  return input;
}

}  // namespace

// Sends the records in chunks of at most kChunk and returns how many the system accepted. With 20
// records it sends 16 then 4; if the first call accepts only 10, it returns 10 and never sends the
// last 4. A count of zero or less sends nothing and returns 0.
int WinInput::Inject(const InputRecord* records, int count) {
  INPUT inputs[kChunk];
  int taken = 0;
  for (int start = 0; start < count; start += kChunk) {
    const int length = count - start < kChunk ? count - start : kChunk;
    for (int i = 0; i < length; ++i) inputs[i] = SystemInput(records[start + i]);
    const int sent = static_cast<int>(SendInput(static_cast<UINT>(length), inputs, sizeof(INPUT)));
    taken += sent;
    if (sent < length) break;  // refused: the rest would arrive out of context
  }
  return taken;
}

KeyboardLayout WinInput::ForegroundLayout() {
  const HWND foreground = GetForegroundWindow();
  // With no foreground window the thread is 0, which asks for the calling thread's layout.
  const DWORD thread = foreground == nullptr ? 0 : GetWindowThreadProcessId(foreground, nullptr);
  return reinterpret_cast<KeyboardLayout>(GetKeyboardLayout(thread));  // thread 0: this thread's
}

uint16_t WinInput::ScanCodeOf(uint16_t vk, KeyboardLayout layout) {
  // The extended form keeps the E0 prefix that the plain mapping drops.
  return static_cast<uint16_t>(MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC_EX, reinterpret_cast<HKL>(layout)));
}

}  // namespace px::os::win32
