// pointcraft_tour: starts Pointcraft.exe (beside this program), drives it from inside
// Wine with absolute SendInput, takes screenshots into the working folder and prints
// what happened. Used by scripts/run.sh when there is no display of our own.
//
//   pointcraft_tour [SHOT_PREFIX]
#include "os/win32/win32_canvas.h"
#include "os/win32/win32_dib.h"
#include "os/win32/win32_platform.h"

#include <psapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <filesystem>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ask puts this value in the dwData of every WM_COPYDATA request, so the receiving dialog has to
// check for the same value.
constexpr ULONG_PTR kAutomationTag = 0x50435452;
// Used with the standard dialog class "#32770" in MainWindow to find the program's main dialog.
constexpr wchar_t kTitle[] = L"Tavora Mouse Setting";

// Counted by Check, and it decides the exit code: 0 with no failures, 1 otherwise.
int failures = 0;

// `format` may hold at most one %s, filled from `detail`. The output is flushed at once so each
// line shows even while a later wait blocks.
void Say(const char* format, const std::string& detail = "") {
  std::printf(format, detail.c_str());
  std::printf("\n");
  std::fflush(stdout);
}

void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "  ok:  " : "  FAIL:", what);
  std::fflush(stdout);
  if (!ok) ++failures;
}

// Polls every 50 ms. The condition is checked before the deadline, so it always runs at least
// once, and a true result on the first try returns without sleeping. With 3000 ms it is tried
// about 60 times, and it returns false only after a failed check past the deadline.
bool WaitFor(const std::function<bool()>& done, DWORD timeout_ms) {
  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    Sleep(50);
  }
  return true;
}

// Takes a snapshot of every thread in the system and keeps those whose owner id matches the
// process. If the snapshot fails, the list is empty.
std::vector<DWORD> ThreadsOf(HANDLE process) {
  std::vector<DWORD> threads;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return threads;
  const DWORD owner = GetProcessId(process);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == owner) threads.push_back(entry.th32ThreadID);
  }
  CloseHandle(snapshot);
  return threads;
}

// Where a thread of another process began: "module+offset" of its start address.
std::string StartOf(HANDLE process, DWORD thread_id) {
  using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  constexpr int kStartAddress = 9;  // ThreadQuerySetWin32StartAddress
  // Resolved once per process; a null result makes every call answer "?".
  static const auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
  HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread_id);
  if (thread == nullptr || query == nullptr) return "?";
  ULONG_PTR start = 0;
  // An NTSTATUS of 0 means success; any other status leaves the start unknown.
  const bool known = query(thread, kStartAddress, &start, sizeof(start), nullptr) == 0;
  CloseHandle(thread);
  if (!known) return "?";
  // The call reports in `bytes` the size it needs, which can exceed this 256-entry buffer, so the
  // loop also stops at 256.
  HMODULE modules[256];
  DWORD bytes = 0;
  EnumProcessModulesEx(process, modules, sizeof(modules), &bytes, LIST_MODULES_ALL);
  for (DWORD m = 0; m < bytes / sizeof(HMODULE) && m < 256; ++m) {
    MODULEINFO info{};
    const auto base = reinterpret_cast<ULONG_PTR>(modules[m]);
    if (!GetModuleInformation(process, modules[m], &info, sizeof(info))) continue;
    if (start < base || start >= base + info.SizeOfImage) continue;
    char name[MAX_PATH] = {};
    GetModuleBaseNameA(process, modules[m], name, MAX_PATH);
    char offset[32];
    // For example, start 0x7ff612345 in a module based at 0x7ff610000 gives "+0x2345".
    std::snprintf(offset, sizeof(offset), "+0x%llx", static_cast<unsigned long long>(start - base));
    return name + std::string(offset);
  }
  // No listed module's image range contains the start address.
  return "outside the modules";
}

// The program's threads and working set while it waits for nothing.
void ReportIdle(HANDLE process, const char* moment) {
  PROCESS_MEMORY_COUNTERS memory{};
  // Prints nothing when there is no process handle or its memory counters cannot be read.
  if (process == nullptr || !GetProcessMemoryInfo(process, &memory, sizeof(memory))) return;
  const std::vector<DWORD> threads = ThreadsOf(process);
  // The working set is in bytes; 15728640 bytes prints as 15.0 MB.
  std::printf("  %s: %zu threads, working set %.1f MB\n", moment, threads.size(), memory.WorkingSetSize / 1048576.0);
  for (DWORD thread : threads) std::printf("    thread %lu from %s\n", thread, StartOf(process, thread).c_str());
}

HWND MainWindow() { return FindWindowW(L"#32770", kTitle); }

// Sends `request` without a terminating zero, since cbData is its size, and waits up to 5 s,
// giving up early if the dialog hangs. It returns -1 when the dialog is missing or the send fails,
// and callers treat -1 as no answer.
LRESULT Ask(const std::string& request) {
  HWND window = MainWindow();
  if (window == nullptr) return -1;
  // lpData is a non-const pointer in COPYDATASTRUCT, hence the const_cast.
  COPYDATASTRUCT data{kAutomationTag, static_cast<DWORD>(request.size()), const_cast<char*>(request.data())};
  DWORD_PTR answer = static_cast<DWORD_PTR>(-1);
  if (SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &answer) ==
      0) {
    return -1;
  }
  return static_cast<LRESULT>(answer);
}

// The answer packs x in its low 16 bits and y in the next 16. Each goes through short, so
// coordinates left of or above the primary screen stay negative: 0x00C8FFF6 gives x = -10, y =
// 200.
bool AskPoint(const std::string& request, POINT* point) {
  const LRESULT answer = Ask(request);
  if (answer == -1) return false;
  point->x = static_cast<short>(answer & 0xFFFF);
  point->y = static_cast<short>((answer >> 16) & 0xFFFF);
  return true;
}

// Absolute virtual-desk input wants 0..65535 across the whole virtual screen. With left 0 and
// width 1920, x 960 maps to MulDiv(960, 65535, 1919) = 32785, and x 1919 maps to 65535.
void SendMouse(DWORD flags, POINT at) {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(at.x - left, 65535, width - 1);
  input.mi.dy = MulDiv(at.y - top, 65535, height - 1);
  // MOVE is always set, so button events also place the pointer at `at`.
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  SendInput(1, &input, sizeof(input));
}

void MoveTo(POINT at) {
  SendMouse(0, at);
  Sleep(100);
}

// Moves first so the program sees the pointer arrive, then sends down and up at the same point
// with pauses between them.
void Click(POINT at, bool right = false) {
  MoveTo(at);
  SendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, at);
  Sleep(60);
  SendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, at);
  Sleep(200);
}

void Key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  // The scan code is filled in alongside the virtual key for readers that look at scan codes.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof(input));
  Sleep(80);
}

// Copies the whole virtual screen. CAPTUREBLT includes layered windows such as the fading item
// list.
void Shot(const std::wstring& name) {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  px::os::win32::DibSection surface(width, height);
  if (!surface.ok()) return;
  HDC screen = GetDC(nullptr);
  BitBlt(surface.dc(), 0, 0, width, height, screen, left, top, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  // Makes sure the BitBlt has finished before the DIB bits are read directly.
  GdiFlush();
  // PixelFormat32bppARGB reads each pixel's top byte as alpha, so it is forced to 0xFF and the PNG
  // comes out opaque whatever the copy left there.
  for (int i = 0; i < width * height; ++i) surface.bits()[i] |= 0xFF000000u;
  // The bitmap wraps the DIB memory with a stride of width*4 bytes. It is declared after
  // `surface`, so it is destroyed before that memory goes.
  Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(surface.bits()));
  const bool saved = px::os::win32::SavePng(bitmap, name.c_str());
  std::printf("  shot: %ls%s\n", name.c_str(), saved ? "" : " (not written)");
  std::fflush(stdout);
}

// The injected Ctrl and C key-downs that a low-level keyboard hook of our own sees.
std::atomic<int> injected_ctrl{0};
// Both counters are atomic because the hook thread increments them while the tour thread reads
// them.
std::atomic<int> injected_c{0};

// Counts only key-downs flagged as injected, taking either the generic or the left Ctrl code.
// Every event is passed on.
LRESULT CALLBACK KeyboardHook(int code, WPARAM wparam, LPARAM lparam) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
  if (code == HC_ACTION && (wparam == WM_KEYDOWN || wparam == WM_SYSKEYDOWN) && (key->flags & LLKHF_INJECTED) != 0) {
    if (key->vkCode == VK_CONTROL || key->vkCode == VK_LCONTROL) ++injected_ctrl;
    if (key->vkCode == 'C') ++injected_c;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Runs the hook on a thread with its own message loop while the tour goes on.
class HookThread {
 public:
  // The hook is installed before the thread id is stored, so once the constructor returns, any
  // hook is already in place. A low-level hook is called through this thread's message loop.
  HookThread()
      : thread_([this] {
          HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0);
          thread_id_ = GetCurrentThreadId();
          MSG message;
          while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
          if (hook != nullptr) UnhookWindowsHookEx(hook);
        }) {
    while (thread_id_ == 0) Sleep(10);
  }
  // WM_QUIT ends the loop, the hook is removed, and then the thread is joined.
  ~HookThread() {
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }

 private:
  // Declared before `thread_`, so it is zero before the thread starts and writes it.
  std::atomic<DWORD> thread_id_{0};
  std::thread thread_;
};

std::wstring Beside(const wchar_t* name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return (std::filesystem::path(self).parent_path() / name).wstring();
}

// The first token of the command line is the quoted program path. CreateProcessW may write into
// the line, hence the mutable buffer. The thread handle is closed at once; the caller gets the
// process handle, or nullptr on failure.
HANDLE Start(const std::wstring& arguments, const wchar_t* name = L"Pointcraft.exe") {
  const std::wstring program = Beside(name);
  std::wstring line = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

std::filesystem::path SettingsFile(const wchar_t* name = L"buttonSetting.json") {
  wchar_t documents[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
  return std::filesystem::path(documents) / L"Tavora Mouse Setting" / name;
}

// Returns an empty string for a missing file, the same as for an empty one.
std::string ReadFile(const std::filesystem::path& path) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return {};
  std::string text;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

}  // namespace

int wmain() {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  std::error_code ignored;
  // The error is ignored: a missing file yields a default time, so `settings_written` turns true
  // once the file exists with any other time.
  const auto written_before = std::filesystem::last_write_time(SettingsFile(), ignored);
  const auto settings_written = [&] {
    std::error_code missing;
    const auto written = std::filesystem::last_write_time(SettingsFile(), missing);
    return !missing && written != written_before;
  };

  Say("1. Pointcraft.exe starts with the virtual devices");
  // The yardstick first: the smallest program that shows a window, started the same way.
  const ULONGLONG yardstick_started = GetTickCount64();
  HANDLE yardstick = Start(L"", L"empty_window.exe");
  // The start time covers process creation up to the moment the window's class is findable; on
  // timeout it is about 10000 ms.
  WaitFor([] { return FindWindowW(L"PointcraftYardstick", nullptr) != nullptr; }, 10000);
  const ULONGLONG yardstick_ms = GetTickCount64() - yardstick_started;
  PROCESS_MEMORY_COUNTERS yardstick_memory{};
  // The working set is read while the empty window is still open.
  if (yardstick != nullptr) GetProcessMemoryInfo(yardstick, &yardstick_memory, sizeof(yardstick_memory));
  // DefWindowProc turns WM_CLOSE into destruction, and WM_DESTROY ends that program's loop.
  PostMessageW(FindWindowW(L"PointcraftYardstick", nullptr), WM_CLOSE, 0, 0);
  if (yardstick != nullptr) WaitForSingleObject(yardstick, 5000);

  const ULONGLONG started = GetTickCount64();
  HANDLE first = Start(L"");
  Check(first != nullptr, "the program started");
  Check(WaitFor([] { return MainWindow() != nullptr && IsWindowVisible(MainWindow()); }, 30000),
        "its dialog is on the screen");
  const ULONGLONG program_ms = GetTickCount64() - started;
  std::printf("  the dialog showed after %llu ms; an empty window after %llu ms (ratio %.1f)\n",
              static_cast<unsigned long long>(program_ms), static_cast<unsigned long long>(yardstick_ms),
              yardstick_ms == 0 ? 0.0 : double(program_ms) / double(yardstick_ms));
  Check(WaitFor([] { return Ask("model") >= 0; }, 20000), "a mouse model was detected among the devices");
  std::printf("  current model: %lld\n", static_cast<long long>(Ask("model")));
  {
    const LRESULT models = Ask("models");
    // One bit per model: 3 models give (1 << 3) - 1 = 7. A count outside 1..61 gives 0, which
    // makes the wait below fail.
    const LRESULT all = models > 0 && models < 62 ? (LRESULT{1} << models) - 1 : 0;
    const bool every = WaitFor([all] { return all != 0 && Ask("connected") == all; }, 10000);
    if (!every) std::printf("  connected models: %llx of %lld\n", static_cast<long long>(Ask("connected")),
                            static_cast<long long>(models));
    Check(every, "every shipped model is detected on its virtual device");
  }
  Sleep(600);
  Shot(L"01-dialog.png");
  ReportIdle(first, "the program with its library, idle");
  std::printf("  the empty window: %.1f MB\n", yardstick_memory.WorkingSetSize / 1048576.0);

  Say("2. a click on a mark opens the function list");
  const LRESULT slot = Ask("first-slot");
  POINT point{};
  // A slot of 0 or -1 fails the check without asking for the mark.
  Check(slot > 0 && AskPoint("mark " + std::to_string(slot), &point), "the first mark is on the screen");
  Click(point);
  Check(WaitFor([] { return Ask("list") == 1; }, 3000), "the list opened");
  Sleep(500);
  Shot(L"02-function-list.png");

  Say("3. the Keyboard folder opens after half a second; Copy is picked");
  // Hovering the folder for longer than its 500 ms delay opens its child list.
  if (AskPoint("item Keyboard", &point)) MoveTo(point);
  Sleep(1000);
  Shot(L"03-folder.png");
  const bool copy_shown = AskPoint("item Copy", &point);
  Check(copy_shown, "the folder's list shows Copy");
  if (copy_shown) Click(point);
  Check(WaitFor(settings_written, 5000), "buttonSetting.json was written");
  Check(Ask("label " + std::to_string(slot) + " Copy") == 1, "the mark's label reads Copy");
  Sleep(400);
  Shot(L"04-assigned.png");
  {
    // The hook exists only for this block and is removed before step 4.
    HookThread hook;
    const LRESULT pressed = Ask("press " + std::to_string(slot + 1));
    // Any answer other than 1 means no press happened, and the answer is printed.
    if (pressed == 1) {
      const bool seen = WaitFor([] { return injected_ctrl > 0 && injected_c > 0; }, 3000);
      if (!seen) std::printf("  injected key-downs seen: Ctrl %d, C %d\n", injected_ctrl.load(), injected_c.load());
      Check(seen, "pressing that button on the virtual device injects Ctrl+C");
    } else {
      std::printf("  (the current model's device has no virtual button to press: %lld)\n",
                  static_cast<long long>(pressed));
    }
  }

  Say("4. the slow-down key opens the key capture dialog; Ctrl+Shift is pressed");
  if (AskPoint("panel 7", &point)) Click(point);
  Check(WaitFor([] { return Ask("capture") == 1; }, 3000), "the key capture dialog opened");
  Sleep(300);
  // The keys are held during the shot so the dialog shows the combination.
  Key(VK_CONTROL, true);
  Key(VK_SHIFT, true);
  Sleep(300);
  Shot(L"05-key-capture.png");
  Key(VK_SHIFT, false);
  Key(VK_CONTROL, false);
  if (AskPoint("capture-ok", &point)) Click(point);
  Check(WaitFor([] { return Ask("capture") == 0; }, 3000), "OK closed it");

  Say("4b. the ring's custom-key item picked for ring slot 3 (message 33968): Ctrl+F5");
  // lparam carries ring slot 3, as in the line printed above.
  PostMessageW(MainWindow(), 33968, 0, 3);
  Check(WaitFor([] { return Ask("capture") == 1; }, 3000), "the key capture dialog opened for the ring slot");
  Sleep(300);
  Key(VK_CONTROL, true);
  Key(VK_F5, true);
  Key(VK_F5, false);
  Key(VK_CONTROL, false);
  if (AskPoint("capture-ok", &point)) Click(point);
  // Polls the file for this exact text until it appears or 5 s pass.
  Check(WaitFor([] {
          const std::string ring = ReadFile(SettingsFile(L"ringSetting.json"));
          return ring.find("\"3\":{\"function_define\":{\"press\":[\"0x01\",\"0x11\",\"0x74\"]") != std::string::npos;
        }, 5000),
        "ringSetting.json holds Ctrl+F5 as a key sequence on slot 3");

  Say("5. the language list");
  if (AskPoint("panel 5", &point)) Click(point);
  Sleep(500);
  Shot(L"06-language-list.png");
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Check(WaitFor([] { return Ask("list") == 0; }, 3000), "Esc closed it");

  Say("6. a right click on the notification icon opens its menu half a second later");
  HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
  if (tray != nullptr) {
    POINT icon{10, 10};
    // (10, 10) is a point inside the tray window's client area, turned into screen coordinates.
    ClientToScreen(tray, &icon);
    Click(icon, true);
    Check(WaitFor([] { return Ask("list") == 1; }, 3000), "the menu opened");
    Sleep(500);
    Shot(L"07-tray-menu.png");
    Key(VK_ESCAPE, true);
    Key(VK_ESCAPE, false);
  } else {
    Say("  (no notification area on this screen)");
  }

  Say("7. hidden, then a second start brings the first to the front");
  if (AskPoint("hide", &point)) Click(point);
  Check(WaitFor([] { return Ask("visible") == 0; }, 3000), "the hide mark hid the dialog");
  HANDLE second = Start(L"");
  // The second instance has to exit within 10 s; only then can the first be checked for showing
  // itself.
  Check(second != nullptr && WaitForSingleObject(second, 10000) == WAIT_OBJECT_0, "the second start ended at once");
  Check(WaitFor([] { return Ask("visible") == 1; }, 5000), "the first instance showed itself");
  Sleep(400);
  Shot(L"08-second-start.png");

  Say("8. \"/close\" ends the running instance");
  HANDLE closer = Start(L"/close");
  Check(closer != nullptr && WaitForSingleObject(closer, 15000) == WAIT_OBJECT_0, "the /close start ended");
  // The first instance has to end after the /close start.
  Check(first != nullptr && WaitForSingleObject(first, 10000) == WAIT_OBJECT_0, "the first instance ended");

  Say("9. a new start with \"/HIDE\" stays in the notification area, and the assignment is still there");
  HANDLE again = Start(L"/HIDE");
  Check(WaitFor([] { return Ask("model") >= 0; }, 20000), "the mouse was detected again");
  // A start with "/HIDE" paints the dialog once and hides it at once.
  Check(WaitFor([] { return Ask("visible") == 0; }, 3000), "the dialog is hidden");
  Sleep(600);
  ReportIdle(again, "hidden in the notification area");
  Check(WaitFor([&] { return Ask("label " + std::to_string(slot) + " Copy") == 1; }, 10000),
        "the mark's label reads Copy again");
  HANDLE closer_again = Start(L"/close");
  if (closer_again != nullptr) WaitForSingleObject(closer_again, 15000);
  Check(again != nullptr && WaitForSingleObject(again, 10000) == WAIT_OBJECT_0, "it ended again");

  Gdiplus::GdiplusShutdown(token);
  std::printf(failures == 0 ? "tour complete\n" : "tour complete with %d failures\n", failures);
  return failures == 0 ? 0 : 1;
}
