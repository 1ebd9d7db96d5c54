// The real Windows platform: each port bound to the system, plus the small helpers the
// win32 sources share (UTF-16 texts, owned handles and COM references).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The port method SyncPort::CreateEvent; the system function is called as CreateEventW.
#undef CreateEvent
// The port method DesktopPort::PostMessage; the system function is called as PostMessageW.
#undef PostMessage

#include <atomic>

#include "os/platform.h"
#include "os/window.h"

namespace px::os::win32 {

// Text is UTF-16 and wchar_t is 16 bits on Windows: the two share their code units.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t holds one UTF-16 code unit");

inline const wchar_t* Wide(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Null for an empty text, where the system takes null as "none" or "default".
inline const wchar_t* WideOrNull(const Text& text) { return text.empty() ? nullptr : Wide(text); }

inline Text TextOf(const wchar_t* text, size_t length) {
  return Text(reinterpret_cast<const char16_t*>(text), length);
}

inline HWND WindowOf(WindowId id) { return reinterpret_cast<HWND>(id); }
inline WindowId IdOf(HWND window) { return reinterpret_cast<WindowId>(window); }

// A kernel handle closed when it goes out of scope; null when creation failed.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// A COM interface pointer released when it goes out of scope.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  // For functions that hand out a new reference; only on an empty ComRef.
  T** Out() { return &pointer_; }
  void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

// A thread's message loop that another thread can end. With `drop_system_keys` the
// system-key-down messages are dropped instead of dispatched.
class WinMessageLoop : public MessageLoop {
 public:
  explicit WinMessageLoop(bool drop_system_keys = false) : drop_system_keys_(drop_system_keys) {}
  void Run() override;
  void RunTicking(uint32_t interval_ms, LoopTick tick) override;
  void Quit() override;

 private:
  void Begin();
  void Dispatch(const MSG& message);

  bool drop_system_keys_;
  std::atomic<DWORD> thread_{0};
  std::atomic<bool> quit_{false};
};

class WinClock : public Clock {
 public:
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
};

class WinInput : public InputPort {
 public:
  int Inject(const InputRecord* records, int count) override;
  KeyboardLayout ForegroundLayout() override;
  uint16_t ScanCodeOf(uint16_t vk, KeyboardLayout layout) override;
};

// How long another program's window may take to answer an input method request.
constexpr UINT kImeAnswerTimeoutMs = 250;

// DwmSetWindowAttribute's signature, so that the dark frame can be asked of a stand-in.
using SetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// Asks for a dark window frame under the attribute number of current Windows (20) and,
// when that is refused, under the number of Windows 10 before 2004 (19). True when one
// was taken.
bool SetDarkFrameWith(HWND window, SetWindowAttributeFunction set_attribute);

class WinDesktop : public DesktopPort {
 public:
  bool ButtonsSwapped() override;
  WindowId ForegroundWindow() override;
  WindowId FocusWindowOf(WindowId window) override;
  WindowId ImeWindowOf(WindowId window) override;
  bool ImeControl(WindowId ime, uint32_t request, intptr_t value, intptr_t* answer) override;
  Text ProcessPathOf(WindowId window) override;
  bool CursorPos(Point* point) override;
  bool DisplayModeAt(Point point, DisplayMode* mode) override;
  bool ApplyDisplayMode(Point point, const DisplayMode& mode) override;
  void SetDarkFrame(WindowId window) override;
  WindowId WindowAt(Point point) override;
  WindowId ParentOf(WindowId window) override;
  Text ClassOf(WindowId window) override;
  uint32_t StyleOf(WindowId window) override;
  bool IsVisible(WindowId window) override;
  std::vector<WindowId> ChildrenOf(WindowId window) override;
  bool PostMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) override;
  Point ScreenToClient(WindowId window, Point point) override;
  Point ClientToScreen(WindowId window, Point point) override;
  uint32_t FileVersionHigh(const Text& path) override;
};

class WinRawInput : public RawInputPort {
 public:
  std::unique_ptr<InputWindow> CreateInputWindow(const Text& title, RawInputHandler* handler) override;
  // Sends the report to the newest raw-input window as a private message.
  bool DeliverReport(const Text& path, const uint8_t* report, uint32_t size) override;
};

class WinWindows : public WindowPort {
 public:
  std::unique_ptr<Window> CreateOwnedWindow(const WindowOptions& options, WindowHandler* handler) override;
  WindowId WindowOfRole(WindowRole role) override;
  std::vector<Monitor> Monitors() override;
  bool MonitorNear(Point point, Monitor* monitor) override;
  Rect VirtualScreen() override;
  std::unique_ptr<Canvas> CanvasOn(PixelImage& picture) override;
  bool CaptureScreen(const Rect& area, PixelImage* picture) override;
  std::unique_ptr<CursorImage> MakeCursor(const PixelImage& picture, Point hotspot) override;
  std::unique_ptr<CursorImage> LoadResourceCursor(ModuleId module, uint32_t resource, int size) override;
  std::unique_ptr<Canvas> CanvasOnPart(PixelImage& picture, const Rect& clip) override;
};

class WinHooks : public HookPort {
 public:
  HookId InstallMouseHook(MouseHookHandler handler) override;
  HookId InstallKeyboardHook(KeyHookHandler handler) override;
  void RemoveHook(HookId hook) override;
  HookId InstallForegroundHook(ForegroundHandler handler) override;
  void RemoveForegroundHook(HookId hook) override;
  std::unique_ptr<MessageLoop> CreateMessageLoop() override;
  uint32_t LowLevelHookTimeoutMs() override;
};

class WinShell : public ShellPort {
 public:
  void Execute(const ShellCommand& command) override;
  void LockWorkstation() override;
  bool FileExists(const Text& path) override;
  Text ExpandEnvironment(const Text& text) override;
  Text LocalAppDataFolder() override;
  std::unique_ptr<ComSession> OpenComSession() override;
};

class WinRegistry : public RegistryPort {
 public:
  bool ReadMachineText(const Text& key, const Text& value, Text* out) override;
};

class WinSync : public SyncPort {
 public:
  std::unique_ptr<Event> CreateEvent(bool manual_reset, bool signalled, bool inheritable) override;
  std::unique_ptr<NamedMutex> CreateNamedMutex(const Text& name) override;
};

class WinResources : public ResourcePort {
 public:
  bool Find(ModuleId module, unsigned id, const Text& type, const uint8_t** data, uint32_t* size) override;
  void HoldOwnModule() override;
  void ReleaseOwnModule() override;
  ModuleId OwnModule() override;

 private:
  std::atomic<HMODULE> own_module_{nullptr};
  std::atomic<int> own_module_holds_{0};
};

// The system's low-level hook records as the hook handlers take them.
MouseHookMessage MouseHookMessageOf(WPARAM wparam, LPARAM lparam);
KeyHookMessage KeyHookMessageOf(WPARAM wparam, LPARAM lparam);

}  // namespace px::os::win32
