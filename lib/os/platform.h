// The platform ports: the only way the library's logic reaches the operating system.
// The Windows build binds them to the real system (os/win32), the native build to the
// simulated platform (os/sim).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace px::os {

using Text = std::u16string;
using WindowId = uintptr_t;  // 0 = no window
using ModuleId = void*;

struct Point {
  int x = 0;
  int y = 0;
};

// Time. Every wait of the library goes through here, so that the simulated clock
// can run protocols and delays without sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Called first by a thread started for parallel work (a probe per device), with its
  // starter's NowMs(). The real clock has one time line for all; the simulated clock
  // gives such a thread its own, so that parallel waits overlap as on a real machine.
  virtual void StartTimeline(uint64_t starter_now_ms) { (void)starter_now_ms; }
};

// One system input record. Key records use `vk`, `scan` and the key flags; mouse
// records use `dx`, `dy`, `mouse_data` and the mouse flags.
enum class InputKind : uint8_t { kMouse = 0, kKeyboard = 1 };

struct InputRecord {
  InputKind kind = InputKind::kKeyboard;
  uint16_t vk = 0;
  uint16_t scan = 0;
  uint32_t flags = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t mouse_data = 0;
  uintptr_t extra = 0;
};

// Key flags.
constexpr uint32_t kKeyExtended = 0x0001;
constexpr uint32_t kKeyUp = 0x0002;
constexpr uint32_t kKeyScanCode = 0x0008;
// Mouse flags.
constexpr uint32_t kMouseMove = 0x0001;
constexpr uint32_t kMouseLeftDown = 0x0002;
constexpr uint32_t kMouseLeftUp = 0x0004;
constexpr uint32_t kMouseRightDown = 0x0008;
constexpr uint32_t kMouseRightUp = 0x0010;
constexpr uint32_t kMouseMiddleDown = 0x0020;
constexpr uint32_t kMouseMiddleUp = 0x0040;
constexpr uint32_t kMouseXDown = 0x0080;
constexpr uint32_t kMouseXUp = 0x0100;
constexpr uint32_t kMouseWheel = 0x0800;
constexpr uint32_t kMouseHWheel = 0x1000;
constexpr int32_t kWheelDelta = 120;

// A keyboard layout of the system; 0 stands for the calling thread's own.
using KeyboardLayout = uintptr_t;

// The prefix byte of a scan code's extended form: the key is an extended key.
constexpr uint16_t kScanExtendedPrefix = 0xE0;

class InputPort {
 public:
  virtual ~InputPort() = default;
  // Injects the records in one system call, so nothing comes between them. Returns
  // how many the system took: fewer when it refused some (an elevated foreground
  // window refuses them all).
  virtual int Inject(const InputRecord* records, int count) = 0;
  // The keyboard layout of the thread that owns the foreground window (the calling
  // thread's when there is no foreground window).
  virtual KeyboardLayout ForegroundLayout() = 0;
  // The scan code of a virtual key in `layout` in its extended form: the prefix byte
  // (kScanExtendedPrefix, or another) in the high byte. 0 when the key has none.
  virtual uint16_t ScanCodeOf(uint16_t vk, KeyboardLayout layout) = 0;
};

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t orientation = 0;  // quarter turns, 0 to 3
};

// Windows, focus, input method, cursor and displays.
class DesktopPort {
 public:
  virtual ~DesktopPort() = default;
  virtual bool ButtonsSwapped() = 0;
  virtual WindowId ForegroundWindow() = 0;
  // The keyboard-focus window of the thread that owns `window`, 0 when none.
  virtual WindowId FocusWindowOf(WindowId window) = 0;
  // The default input method window of `window`, 0 when none.
  virtual WindowId ImeWindowOf(WindowId window) = 0;
  // Sends an input method control request to an input method window and stores its
  // answer. False when the window did not answer within a short bound (a busy or hung
  // program) or is gone.
  virtual bool ImeControl(WindowId ime, uint32_t request, intptr_t value, intptr_t* answer) = 0;
  // The executable path of the process that owns `window`; empty when unknown.
  virtual Text ProcessPathOf(WindowId window) = 0;
  // False when the cursor cannot be read (on the secure desktop, for example).
  virtual bool CursorPos(Point* point) = 0;
  virtual bool DisplayModeAt(Point point, DisplayMode* mode) = 0;
  // Applies a mode to the display under `point` for this session only.
  virtual bool ApplyDisplayMode(Point point, const DisplayMode& mode) = 0;
  // Asks the window manager to draw the window's frame dark.
  virtual void SetDarkFrame(WindowId window) = 0;
  // The window at a screen point, 0 when none.
  virtual WindowId WindowAt(Point point) = 0;
  // The parent of a child window; 0 for a top-level window or none.
  virtual WindowId ParentOf(WindowId window) = 0;
  // The window's class name; empty when the window is gone.
  virtual Text ClassOf(WindowId window) = 0;
  virtual uint32_t StyleOf(WindowId window) = 0;
  virtual bool IsVisible(WindowId window) = 0;
  // Every descendant of `window`, parents before their children.
  virtual std::vector<WindowId> ChildrenOf(WindowId window) = 0;
  virtual bool PostMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) = 0;
  virtual Point ScreenToClient(WindowId window, Point point) = 0;
  virtual Point ClientToScreen(WindowId window, Point point) = 0;
  // The most significant 32 bits of a program file's version; 0 when it has none.
  virtual uint32_t FileVersionHigh(const Text& path) = 0;
};

// Low-level hooks. A hook procedure runs on the thread that installed the hook while
// that thread runs a message loop. A handler returns 0 to pass the message on to the
// next hook, or the non-zero value the hook returns to swallow it.
constexpr uint32_t kMsgMouseMove = 0x0200;
constexpr uint32_t kMsgLeftDown = 0x0201;
constexpr uint32_t kMsgLeftUp = 0x0202;
constexpr uint32_t kMsgRightDown = 0x0204;
constexpr uint32_t kMsgRightUp = 0x0205;
constexpr uint32_t kMsgMiddleDown = 0x0207;
constexpr uint32_t kMsgMiddleUp = 0x0208;
constexpr uint32_t kMsgWheel = 0x020A;
constexpr uint32_t kMsgSideDown = 0x020B;
constexpr uint32_t kMsgSideUp = 0x020C;
constexpr uint32_t kMsgHWheel = 0x020E;
constexpr uint32_t kMsgKeyDown = 0x0100;
constexpr uint32_t kMsgKeyUp = 0x0101;
constexpr uint32_t kMsgSysKeyDown = 0x0104;
constexpr uint32_t kMsgSysKeyUp = 0x0105;
constexpr uint32_t kHookKeyUp = 0x80;  // the up flag of a keyboard hook message

struct MouseHookMessage {
  uint32_t message = 0;
  Point point;
  uint32_t mouse_data = 0;  // high word: wheel delta, or the side button (1 first, 2 second)
  uintptr_t extra = 0;
};

struct KeyHookMessage {
  uint32_t message = 0;
  uint32_t vk = 0;
  uint32_t scan = 0;
  uint32_t flags = 0;
  uintptr_t extra = 0;
};

using MouseHookHandler = intptr_t (*)(const MouseHookMessage& message);
using KeyHookHandler = intptr_t (*)(const KeyHookMessage& message);
using HookId = uintptr_t;  // 0 = none
using ForegroundHandler = void (*)(WindowId window);

using LoopTick = void (*)();

// A thread's message loop that another thread can end; a quit that comes before the
// loop runs ends it as soon as it starts.
class MessageLoop {
 public:
  virtual ~MessageLoop() = default;
  virtual void Run() = 0;
  // Runs the loop and calls `tick` on its thread every `interval_ms` besides, for work
  // that no message announces.
  virtual void RunTicking(uint32_t interval_ms, LoopTick tick) = 0;
  virtual void Quit() = 0;
};

class HookPort {
 public:
  virtual ~HookPort() = default;
  // System-wide hooks for the calling thread; 0 when the system refuses.
  virtual HookId InstallMouseHook(MouseHookHandler handler) = 0;
  virtual HookId InstallKeyboardHook(KeyHookHandler handler) = 0;
  virtual void RemoveHook(HookId hook) = 0;
  // Calls `handler` with each new foreground window, on the installing thread.
  virtual HookId InstallForegroundHook(ForegroundHandler handler) = 0;
  virtual void RemoveForegroundHook(HookId hook) = 0;
  virtual std::unique_ptr<MessageLoop> CreateMessageLoop() = 0;
  // How long the system waits for a low-level hook's procedure; a procedure that takes
  // longer may have its hook removed without notice. 0: the system removes none.
  virtual uint32_t LowLevelHookTimeoutMs() = 0;
};

constexpr int kShowHidden = 0;
constexpr int kShowNormal = 1;

struct ShellCommand {
  Text verb;  // empty: the default verb
  Text file;
  Text parameters;
  int show = kShowNormal;
};

// COM on the thread that opened the session, and what that thread keeps while it
// holds COM (the connection to the management service). Used and destroyed on the
// thread that opened it.
class ComSession {
 public:
  virtual ~ComSession() = default;
  // Monitor brightness, 0 to 100.
  virtual bool ReadBrightness(int* percent) = 0;
  virtual bool WriteBrightness(int percent) = 0;
  virtual void ToggleDesktop() = 0;
  // Runs `script` (JavaScript) in the image editor's automation object, connecting to
  // it on first use (the running instance, else a server started for it) and keeping it
  // for the session's life. `result` is the script's answer, empty when the answer is
  // not text. False when the editor cannot be reached or the call fails. Blocks while
  // the editor works.
  virtual bool RunEditorScript(const Text& script, Text* result) = 0;
};

// Opening files, programs and URLs, and the system actions that go through the shell.
class ShellPort {
 public:
  virtual ~ShellPort() = default;
  // Opens without showing error messages and returns when the shell has done so;
  // call it on a thread that holds a COM session.
  virtual void Execute(const ShellCommand& command) = 0;
  virtual void LockWorkstation() = 0;
  virtual bool FileExists(const Text& path) = 0;
  virtual Text ExpandEnvironment(const Text& text) = 0;
  // The user's local application data folder (no closing backslash); empty when the
  // system does not name one.
  virtual Text LocalAppDataFolder() = 0;
  // Enters COM on the calling thread (a thread already in COM stays as it is); null
  // when COM cannot be used there.
  virtual std::unique_ptr<ComSession> OpenComSession() = 0;
};

class RegistryPort {
 public:
  virtual ~RegistryPort() = default;
  // Reads a text value under the machine-wide root.
  virtual bool ReadMachineText(const Text& key, const Text& value, Text* out) = 0;
};

constexpr uint32_t kWaitForever = 0xFFFFFFFF;

class Event {
 public:
  virtual ~Event() = default;
  virtual void Set() = 0;
  virtual void Reset() = 0;
  // True when signalled within `timeout_ms` (an auto-reset event is reset by it).
  virtual bool Wait(uint32_t timeout_ms) = 0;
  // Wait, while the calling thread's window messages are dispatched: a thread that
  // owns windows or COM objects keeps answering them.
  virtual bool WaitDispatching(uint32_t timeout_ms) = 0;
  // Wait, while the messages that other threads send to the calling thread's windows
  // are answered; posted messages stay queued. For a host's thread inside an export: a
  // thread that waits for it may be waiting for such an answer.
  virtual bool WaitAnsweringSent(uint32_t timeout_ms) = 0;
};

class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
  // Waits at most `timeout_ms`; true when taken (a mutex that its holder abandoned
  // counts as taken). Every wait is bounded: a holder that hangs must not hang us.
  virtual bool LockFor(uint32_t timeout_ms) = 0;
  virtual void Unlock() = 0;
};

class SyncPort {
 public:
  virtual ~SyncPort() = default;
  virtual std::unique_ptr<Event> CreateEvent(bool manual_reset, bool signalled, bool inheritable) = 0;
  // Creates or opens a mutex shared between processes; null on failure.
  virtual std::unique_ptr<NamedMutex> CreateNamedMutex(const Text& name) = 0;
};

// Loaded modules: their resources, and the library's own module.
class ResourcePort {
 public:
  virtual ~ResourcePort() = default;
  // The bytes of resource `id` of the named type; false when missing or empty.
  virtual bool Find(ModuleId module, unsigned id, const Text& type, const uint8_t** data, uint32_t* size) = 0;
  // Keeps the library's own module loaded, whatever the host unloads, until the
  // matching release: threads of the library run its code.
  virtual void HoldOwnModule() = 0;
  virtual void ReleaseOwnModule() = 0;
  // The module that holds the library's code, whose resources are the library's own.
  virtual ModuleId OwnModule() = 0;
};

// Raw input delivered to a hidden window of the library, and that window's timers.
enum class RawInputType : uint8_t { kMouse = 0, kKeyboard = 1, kHid = 2 };

struct RawMouseInput {
  uint16_t motion_flags = 0;  // bit 0: absolute positions
  uint16_t button_flags = 0;
  int16_t wheel = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  uintptr_t extra = 0;
};

struct RawKeyInput {
  uint16_t make_code = 0;
  uint16_t flags = 0;  // bit 1: E0 prefix, bit 2: E1 prefix
  uint16_t vk = 0;
  uint32_t message = 0;  // key-down, key-up, system-key-down or system-key-up
};

struct RawHidInput {
  uint32_t report_size = 0;  // bytes of each report
  uint32_t report_count = 0;
  const uint8_t* reports = nullptr;
};

constexpr uint32_t kRawInputBufferSize = 1000;

struct RawInputEvent {
  RawInputType type = RawInputType::kMouse;
  uintptr_t device = 0;
  const uint8_t* data = nullptr;  // the raw input structure as read, for hosts that want it
  uint32_t size = 0;
  RawMouseInput mouse;
  RawKeyInput key;
  RawHidInput hid;
};

struct RawInputUsage {
  uint16_t page;
  uint16_t usage;
};

// Power broadcast events that report a resume from suspend.
constexpr uint32_t kPowerResumeCritical = 0x0006;
constexpr uint32_t kPowerResumeSuspend = 0x0007;
constexpr uint32_t kPowerResumeAutomatic = 0x0012;

// What the raw-input window's owner does with its messages; called on its thread.
class RawInputHandler {
 public:
  virtual ~RawInputHandler() = default;
  virtual void OnRawInput(const RawInputEvent& event) = 0;
  // A HID device interface arrived or was removed (only while the window watches them):
  // its name, `length` characters without a terminating zero.
  virtual void OnInterfaceArrived(const char16_t* name, size_t length) = 0;
  virtual void OnInterfaceRemoved(const char16_t* name, size_t length) = 0;
  // A power broadcast and its event (kPowerResume... among others).
  virtual void OnPowerBroadcast(uint32_t event) = 0;
  // Timer `timer` of the window fell due; it fires again after its period until killed.
  virtual void OnTimer(uint32_t timer) = 0;
  // A request that some thread posted to the window.
  virtual void OnRequest(uint32_t request, intptr_t value) = 0;
};

// A hidden window that receives raw input. Every call but Quit and Post comes from the
// thread that created it; the timers refuse calls from any other.
class InputWindow {
 public:
  virtual ~InputWindow() = default;
  // Registers for the usages with the input-sink flag; false when the system refuses.
  virtual bool Register(const RawInputUsage* usages, int count) = 0;
  // Asks for the arrival and removal of the HID class's device interfaces until the
  // window closes; false when the system refuses.
  virtual bool WatchHidInterfaces() = 0;
  // Sets (or restarts) a timer of `ms` milliseconds; the window kills its timers when it
  // closes. False when refused (another thread called).
  virtual bool SetTimer(uint32_t timer, uint32_t ms) = 0;
  virtual void KillTimer(uint32_t timer) = 0;
  // From any thread, without waiting: the window's thread hands the request to
  // OnRequest. False when the window cannot take it.
  virtual bool Post(uint32_t request, intptr_t value) = 0;
  // The device's interface name, at most `capacity` - 1 characters and a zero; false
  // when it is unknown or longer.
  virtual bool DeviceName(uintptr_t device, char16_t* name, uint32_t capacity) = 0;
  // Runs the thread's message loop until Quit; system-key-down messages are dropped.
  virtual void Run() = 0;
  // From any thread.
  virtual void Quit() = 0;
  virtual void ShowError(const Text& text) = 0;
};

class RawInputPort {
 public:
  virtual ~RawInputPort() = default;
  // Creates the hidden window on the calling thread; null when it cannot be created.
  virtual std::unique_ptr<InputWindow> CreateInputWindow(const Text& title, RawInputHandler* handler) = 0;
  // Hands one vendor report of a virtual device to the running window, which handles it
  // on its own thread as HID raw input from the interface `path`; returns once it was
  // handled. False when no window runs.
  virtual bool DeliverReport(const Text& path, const uint8_t* report, uint32_t size) = 0;
};

class WindowPort;  // os/window.h

struct Platform {
  Clock* clock;
  InputPort* input;
  DesktopPort* desktop;
  ShellPort* shell;
  RegistryPort* registry;
  SyncPort* sync;
  ResourcePort* resources;
  HookPort* hooks;
  RawInputPort* raw_input;
  WindowPort* windows;
};

// The platform the library runs on, fixed for the life of the process.
Platform& Current();

}  // namespace px::os
