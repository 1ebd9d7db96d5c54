/*
 * Starts the settings program beside this executable with virtual devices and then drives it. Each
 * request goes to its dialog as a WM_COPYDATA string, and the dialog's integer reply is unpacked
 * into a screen rectangle or a click point for SendInput. The one process handle is shared, so
 * StartProgram must run before the other calls.
 */
#include "program_windows.h"

#include <filesystem>

namespace gallery {
namespace {

constexpr ULONG_PTR kAutomationTag = 0x50435452;
HANDLE program = nullptr;

HWND Dialog() { return FindWindowW(L"#32770", L"Tavora Mouse Setting"); }

// Returns -1 when the dialog is absent, hung or slower than 5 s; callers read -1 as failure.
LRESULT Ask(const std::string& request) {
  HWND dialog = Dialog();
  if (dialog == nullptr) return -1;
  COPYDATASTRUCT data{kAutomationTag, static_cast<DWORD>(request.size()), const_cast<char*>(request.data())};
  DWORD_PTR answer = static_cast<DWORD_PTR>(-1);
  if (!SendMessageTimeoutW(dialog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &answer)) {
    return -1;
  }
  return static_cast<LRESULT>(answer);
}

// Polls every 50 ms until done or ms pass; a timeout is not reported, so callers carry on.
void Wait(bool (*done)(), DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  while (!done() && GetTickCount64() < end) Sleep(50);
}

void Mouse(DWORD flags, POINT at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Normalizes to 0..65535 across the primary screen; x=959 on a 1920-wide screen gives about
  // 32750.
  input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
}

// The caller owns the returned process handle; nullptr when launch fails.
HANDLE Run(const wchar_t* arguments) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path = (std::filesystem::path(self).parent_path() / L"Pointcraft.exe").wstring();
  std::wstring line = L"\"" + path + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

}  // namespace

void StartProgram() {
  // Repeated calls do nothing while a process is held.
  if (program != nullptr) return;
  SetEnvironmentVariableW(L"PXLIB_VIRTUAL_DEVICES", L"ait,par2403,par2801,loyal,report7,signature33,mouse");
  program = Run(L"");
  Wait([] { return Dialog() != nullptr && IsWindowVisible(Dialog()); }, 30000);
  Wait([] { return Ask("model") >= 0; }, 10000);
  Sleep(500);
}

void EndProgram() {
  if (program == nullptr) return;
  // A second instance given "/close" ends the first; the handle is cleared even if it outlives the
  // waits.
  HANDLE closer = Run(L"/close");
  if (closer != nullptr) {
    WaitForSingleObject(closer, 15000);
    CloseHandle(closer);
  }
  WaitForSingleObject(program, 10000);
  CloseHandle(program);
  program = nullptr;
}

bool ProgramArea(const std::string& part, RECT* area) {
  const LRESULT answer = Ask("rect " + part);
  if (answer == -1) return false;
  // Four signed 16-bit words, low first: 0x006400C80032000A gives left 10, top 50, right 200,
  // bottom 100.
  const auto word = [&](int index) { return static_cast<LONG>(static_cast<int16_t>((answer >> (16 * index)) & 0xFFFF)); };
  *area = {word(0), word(1), word(2), word(3)};
  return area->right > area->left && area->bottom > area->top;
}

void ClickProgram(const std::string& request) {
  const LRESULT answer = Ask(request);
  if (answer == -1) return;
  // Low word is x, next word y, both signed.
  const POINT at{static_cast<short>(answer & 0xFFFF), static_cast<short>((answer >> 16) & 0xFFFF)};
  Mouse(0, at);
  Sleep(100);
  Mouse(MOUSEEVENTF_LEFTDOWN, at);
  Sleep(50);
  Mouse(MOUSEEVENTF_LEFTUP, at);
  Sleep(700);  // fades and folder timers
}

void ClickFirstMark() {
  const LRESULT slot = Ask("first-slot");
  // Only a positive slot is clicked.
  if (slot > 0) ClickProgram("mark " + std::to_string(slot));
}

}  // namespace gallery
