// The simulated platform: an in-memory, deterministic stand-in for every port. Tests
// set it up, drive the library and assert on what was injected, opened and created.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "os/drawing.h"
#include "os/platform.h"
#include "os/threads.h"
#include "os/sim/sim_window_loop.h"
#include "os/sim/sim_windows.h"

struct PX_PICTURE {
  uint32_t width;
  uint32_t height;
};

struct PX_PATH {
  std::vector<px::os::PathSegment> segments;
};

namespace px::sim {

using os::Text;

// When and where an observable effect happened: a number that orders all effects of
// the simulated platform, and the thread that caused it.
struct Stamp {
  uint64_t sequence = 0;
  std::thread::id thread;
};

Stamp NextStamp();

// Virtual time: sleeping advances it at once. A thread that starts a time line of its
// own (StartTimeline) advances only that; LatestMs() is the furthest any line reached.
class SimClock : public os::Clock {
 public:
  uint64_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  void StartTimeline(uint64_t starter_now_ms) override;
  uint64_t LatestMs();
  void Reset();

 private:
  void Reach(uint64_t ms);

  std::atomic<uint64_t> now_ms_{0};
  std::atomic<uint64_t> latest_ms_{0};
};

// Keyboard layouts of the simulated machine.
constexpr os::KeyboardLayout kLayoutUs = 0x04090409;
constexpr os::KeyboardLayout kLayoutFrench = 0x040C040C;

// Keeps every injected record in order; `calls` counts the system calls.
class InputRecorder : public os::InputPort {
 public:
  int Inject(const os::InputRecord* records, int count) override;
  os::KeyboardLayout ForegroundLayout() override;
  uint16_t ScanCodeOf(uint16_t vk, os::KeyboardLayout layout) override;

  std::vector<os::InputRecord> Records();
  std::vector<Stamp> Stamps();  // one per record
  // Hands over the records kept so far and forgets them and their stamps: a long run
  // takes them as it goes, so that the recording stays small.
  std::vector<os::InputRecord> TakeRecords();
  int Calls();
  // Every later call takes at most `count` records and refuses the rest, as the system
  // does for an elevated foreground window; -1 takes all again.
  void AcceptAtMost(int count);
  void Reset();
  // Keeps capacity for `count` records so that recording does not allocate.
  void Reserve(size_t count);

 private:
  std::mutex lock_;
  std::vector<os::InputRecord> records_;
  std::vector<Stamp> stamps_;
  int calls_ = 0;
  int accept_at_most_ = -1;
};

struct SimWindow {
  Text window_class;
  Text process_path;
  os::WindowId focus = 0;  // keyboard focus of the owning thread
  os::WindowId ime = 0;    // default input method window
  bool dark_frame = false;
  os::KeyboardLayout layout = kLayoutUs;  // of the owning thread
  bool hung = false;                      // answers no message
  os::WindowId parent = 0;
  uint32_t style = 0;
  bool visible = true;
  os::Point client_origin{};  // screen position of the client area
};

struct PostedMessage {
  os::WindowId window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

// A monitor of the simulated machine. The primary one sits at (0, 0). Its desktop area
// is its mode's size scaled down by `scale_percent` (a 2560-pixel mode at 125 % gives a
// 2048-pixel wide area); the task bar takes `taskbar` pixels at the bottom of the area.
struct SimMonitor {
  int left = 0;
  int top = 0;
  os::DisplayMode mode;
  int scale_percent = 100;
  int taskbar = 0;
};

struct ImeRequest {
  os::WindowId ime;
  uint32_t request;
  intptr_t value;
};

class VirtualDesktop : public os::DesktopPort {
 public:
  bool ButtonsSwapped() override;
  os::WindowId ForegroundWindow() override;
  os::WindowId FocusWindowOf(os::WindowId window) override;
  os::WindowId ImeWindowOf(os::WindowId window) override;
  bool ImeControl(os::WindowId ime, uint32_t request, intptr_t value, intptr_t* answer) override;
  Text ProcessPathOf(os::WindowId window) override;
  bool CursorPos(os::Point* point) override;
  bool DisplayModeAt(os::Point point, os::DisplayMode* mode) override;
  bool ApplyDisplayMode(os::Point point, const os::DisplayMode& mode) override;
  void SetDarkFrame(os::WindowId window) override;
  os::WindowId WindowAt(os::Point point) override;
  os::WindowId ParentOf(os::WindowId window) override;
  Text ClassOf(os::WindowId window) override;
  uint32_t StyleOf(os::WindowId window) override;
  bool IsVisible(os::WindowId window) override;
  std::vector<os::WindowId> ChildrenOf(os::WindowId window) override;
  bool PostMessage(os::WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) override;
  os::Point ScreenToClient(os::WindowId window, os::Point point) override;
  os::Point ClientToScreen(os::WindowId window, os::Point point) override;
  uint32_t FileVersionHigh(const Text& path) override;

  // Set-up and inspection.
  void SetWindowUnderCursor(os::WindowId id);
  void SetFocus(os::WindowId window, os::WindowId focus);
  void SetFileVersion(const Text& path, uint32_t version_high);
  std::vector<PostedMessage> TakePostedMessages();
  void Reset();
  os::WindowId AddWindow(SimWindow window);
  SimWindow Window(os::WindowId id);
  void SetForeground(os::WindowId id);
  // Switches the keyboard layout of the thread that owns `id`, which no event reports.
  void SetLayout(os::WindowId id, os::KeyboardLayout layout);
  void SetButtonsSwapped(bool swapped);
  void SetCursor(os::Point point);
  void SetCursorReadable(bool readable);
  os::KeyboardLayout ForegroundLayout();
  void AddMonitor(SimMonitor monitor);
  void RemoveMonitor(size_t index);
  std::vector<SimMonitor> Monitors();
  // The monitors as the window port lists them.
  std::vector<os::Monitor> MonitorLayout();
  void SetImeOpen(os::WindowId ime, bool open);
  bool ImeOpen(os::WindowId ime);
  // While held, input method requests wait (in real time) until released: a thread
  // that asks stops there, as behind a slow program.
  void HoldImeAnswers(bool held);
  std::vector<ImeRequest> ImeRequests();

 private:
  int MonitorIndexAt(os::Point point);
  void SetImeOpenLocked(os::WindowId ime, bool open);

  std::mutex lock_;
  std::mutex gate_lock_;
  std::condition_variable gate_opened_;
  bool ime_answers_held_ = false;
  std::map<os::WindowId, SimWindow> windows_;
  std::set<os::WindowId> open_imes_;
  std::vector<ImeRequest> ime_requests_;
  std::vector<SimMonitor> monitors_;
  os::WindowId foreground_ = 0;
  os::WindowId under_cursor_ = 0;
  std::map<Text, uint32_t> file_versions_;
  std::vector<PostedMessage> posted_;
  os::WindowId next_id_ = 0x100;
  bool swapped_ = false;
  os::Point cursor_;
  bool cursor_readable_ = true;
};

// What a thread did through the shell: the effect and its stamp.
struct ShellEffect {
  enum Kind { kExecute, kToggleDesktop, kLockWorkstation, kWriteBrightness, kEditorScript } kind;
  os::ShellCommand command;  // kExecute
  int brightness = 0;        // kWriteBrightness
  Text script;               // kEditorScript
  Stamp stamp;
};

class ShellRecorder : public os::ShellPort {
 public:
  void Execute(const os::ShellCommand& command) override;
  void LockWorkstation() override;
  bool FileExists(const Text& path) override;
  Text ExpandEnvironment(const Text& text) override;
  Text LocalAppDataFolder() override;
  std::unique_ptr<os::ComSession> OpenComSession() override;

  void Reset();
  std::vector<ShellEffect> Effects();
  std::vector<os::ShellCommand> Commands();
  void AddFile(const Text& path);
  void SetEnvironment(const Text& name, const Text& value);
  void SetLocalAppDataFolder(const Text& folder);
  // A monitor with a brightness control; without one brightness cannot be read.
  void SetBrightness(int percent);
  int Brightness();
  // A running image editor that answers every script with `answer`; without one no
  // script reaches it.
  void SetEditorAnswer(const Text& answer);
  std::vector<Text> EditorScripts();
  // COM sessions open now, and the threads that ever opened one.
  int OpenSessions();
  std::vector<std::thread::id> SessionThreads();

  // For the sessions.
  bool ReadBrightness(int* percent);
  bool WriteBrightness(int percent);
  void ToggleDesktop();
  bool RunEditorScript(const Text& script, Text* result);
  void CloseSession();

 private:
  void Record(ShellEffect::Kind kind, const os::ShellCommand& command, int brightness, const Text& script = {});

  std::mutex lock_;
  std::vector<ShellEffect> effects_;
  std::set<Text> files_;
  std::map<Text, Text> environment_;
  int brightness_ = -1;
  Text local_app_data_;
  bool editor_running_ = false;
  Text editor_answer_;
  int open_sessions_ = 0;
  std::vector<std::thread::id> session_threads_;
};

class SimRegistry : public os::RegistryPort {
 public:
  bool ReadMachineText(const Text& key, const Text& value, Text* out) override;
  void SetMachineText(const Text& key, const Text& value, const Text& data);
  void Reset();

 private:
  std::mutex lock_;
  std::map<std::pair<Text, Text>, Text> values_;
};

// The state of one simulated event, shared by the event and the platform's list.
struct SimEventState {
  std::mutex lock;
  std::condition_variable changed;
  bool manual_reset = false;
  bool inheritable = false;
  bool signalled = false;
  int sets = 0;
};

class SimSync : public os::SyncPort {
 public:
  std::unique_ptr<os::Event> CreateEvent(bool manual_reset, bool signalled, bool inheritable) override;
  std::unique_ptr<os::NamedMutex> CreateNamedMutex(const Text& name) override;
  std::vector<Text> NamedMutexes();
  // Named mutexes locked and not yet unlocked, over all made here.
  int HeldNamedMutexes();
  void CountHold(int change);
  int EventsCreated();
  // The events made here, in order of creation; they live as long as the process.
  std::shared_ptr<SimEventState> EventAt(int index);

  // Sends a message to a window of thread `to`, as another thread's SendMessage does:
  // `message` runs on that thread once it waits answering sent messages
  // (Event::WaitAnsweringSent). Returns once it has run; false when it did not within
  // `timeout_ms` of real time (it is then dropped).
  bool SendToThread(std::thread::id to, std::function<void()> message, uint32_t timeout_ms);
  // For the events: whether a message waits for the calling thread, and running them.
  bool SentToThisThread();
  void AnswerSent();

 private:
  struct Sent {
    std::thread::id to;
    std::function<void()> message;
    bool answered = false;
  };

  std::mutex lock_;
  std::vector<Text> mutex_names_;
  int held_mutexes_ = 0;
  std::vector<std::shared_ptr<SimEventState>> events_;
  std::mutex sent_lock_;  // taken after an event's lock, never before
  std::condition_variable answered_;
  std::vector<std::shared_ptr<Sent>> sent_;
};

class SimResources : public os::ResourcePort {
 public:
  bool Find(os::ModuleId module, unsigned id, const Text& type, const uint8_t** data, uint32_t* size) override;
  void HoldOwnModule() override;
  void ReleaseOwnModule() override;
  // A fixed identifier that stands for the library's module: tests add its resources.
  os::ModuleId OwnModule() override;
  void Add(os::ModuleId module, unsigned id, const Text& type, std::vector<uint8_t> bytes);
  void Reset();
  // How many holds on the library's own module are in place.
  int OwnModuleHolds();

 private:
  std::mutex lock_;
  std::map<std::tuple<os::ModuleId, unsigned, Text>, std::vector<uint8_t>> resources_;
  int own_module_holds_ = 0;
};

// Threads of the simulated platform: real threads, counted, and refused on request.
// Joinable threads (the library's long-lived ones) log when they start and end;
// detached ones (device workers, many and short) are only counted, and hold the
// library's module (SimResources) until they are no longer counted.
class SimThreads : public os::ThreadPort {
 public:
  explicit SimThreads(SimResources& resources) : resources_(resources) {}
  std::unique_ptr<os::Thread> Start(std::string_view name, std::function<void()> body) override;
  bool StartDetached(std::string_view name, std::function<void()> body) override;

  // Threads whose body has not returned.
  int Running();
  // Waits (real time) until none runs; false when some still run after `timeout_ms`.
  bool WaitUntilNoneRuns(uint32_t timeout_ms);
  // The next `more` starts succeed and later ones fail, as when the system can make no
  // more threads; -1 lifts the limit.
  void LimitThreads(int more);
  // "start NAME" and "end NAME" lines of the joinable threads in the order they
  // happened, since the last call.
  std::vector<std::string> TakeLog();

 private:
  // Counts a start (and logs `line` unless empty); false when refused.
  bool Admit(const std::string& line);
  void Ended(const std::string& line);

  SimResources& resources_;
  std::mutex lock_;
  std::condition_variable ended_;
  int running_ = 0;
  int more_allowed_ = -1;
  std::vector<std::string> log_;
};

class SimMessageLoop;

// Low-level hooks fed by tests: a message goes to the installed procedure on the
// feeding thread, as if the system called it on the hook thread.
class SimHooks : public os::HookPort {
 public:
  os::HookId InstallMouseHook(os::MouseHookHandler handler) override;
  os::HookId InstallKeyboardHook(os::KeyHookHandler handler) override;
  void RemoveHook(os::HookId hook) override;
  os::HookId InstallForegroundHook(os::ForegroundHandler handler) override;
  void RemoveForegroundHook(os::HookId hook) override;
  std::unique_ptr<os::MessageLoop> CreateMessageLoop() override;
  uint32_t LowLevelHookTimeoutMs() override;

  // As Windows 7 and later do, a low-level hook whose procedure takes longer than the
  // time-out on the clock is removed without notice (1000 ms until a test sets another;
  // 0: none is removed).
  void SetLowLevelHookTimeout(uint32_t timeout_ms);
  // Hooks removed for their time-out so far.
  int TimedOutHooks();
  // The hook's answer: 0 when the message passes (also when no hook is installed).
  intptr_t FeedMouse(const os::MouseHookMessage& message);
  intptr_t FeedKey(const os::KeyHookMessage& message);
  // Reports a foreground change to the foreground hook; false when none is installed.
  bool FeedForeground(os::WindowId window);
  int InstalledHooks();
  int RunningLoops();
  // Makes the next installations fail.
  void RefuseHooks(bool refuse);
  // Runs `action` once, on the removing thread, right after the next removal of a
  // mouse or keyboard hook: input that arrives just then.
  void AfterNextRemoval(std::function<void()> action);
  // Has every loop that runs with ticks run one tick on its own thread, and returns
  // when they have: the number of loops that ticked.
  int TickLoops();

 private:
  friend class SimMessageLoop;
  template <class Handler, class Message>
  intptr_t Feed(Handler SimHooks::*slot, os::HookId SimHooks::*id, const Message& message);
  void AddTicking(SimMessageLoop* loop);
  void RemoveTicking(SimMessageLoop* loop);

  std::mutex lock_;
  os::MouseHookHandler mouse_ = nullptr;
  os::KeyHookHandler key_ = nullptr;
  // Each installation has an identifier of its own, as the system's hooks do.
  os::HookId mouse_id_ = 0;
  os::HookId key_id_ = 0;
  os::HookId next_id_ = 16;
  std::function<void()> after_removal_;
  os::ForegroundHandler foreground_ = nullptr;
  bool refuse_ = false;
  uint32_t timeout_ms_ = 1000;
  int timed_out_ = 0;
  std::atomic<int> running_loops_{0};
  std::mutex ticking_lock_;
  std::vector<SimMessageLoop*> ticking_;
};

// The raw-input window of the simulated platform. Tests feed raw input, power
// broadcasts and the virtual bus's arrivals and removals, which the window's own thread
// handles in order. Its timers run on the simulated clock, as far as RunTimersFor lets
// it go.
class SimInputWindow;
struct SimMessage;

class SimRawInput : public os::RawInputPort {
 public:
  std::unique_ptr<os::InputWindow> CreateInputWindow(const Text& title, os::RawInputHandler* handler) override;

  // Hands one event to the running window and returns once its thread has handled it;
  // false when no window runs.
  bool Feed(const os::RawInputEvent& event);
  // Feeds the report as HID input from a device handle of its own for each path.
  bool DeliverReport(const Text& path, const uint8_t* report, uint32_t size) override;
  // Sends a power broadcast as Feed does.
  bool SendPowerBroadcast(uint32_t event);
  // From the virtual bus: an interface arrived or left. Queued for the window that
  // watches the HID interfaces, if any; the caller does not wait.
  void InterfaceChanged(const Text& path, bool arrived);
  // Waits until the running window has handled everything queued for it (at once when
  // none runs).
  void Settle();
  // Advances the simulated clock by `ms`, after settling: each timer that falls due on
  // the way fires on the window's thread, and time goes on once it was handled.
  void RunTimersFor(uint32_t ms);
  // Waits (for at most `timeout_ms` of real time) until a window runs its loop.
  bool WaitForWindow(uint32_t timeout_ms);
  void SetDeviceName(uintptr_t device, const Text& name);
  void RefuseRegistration(bool refuse);
  std::vector<os::RawInputUsage> Registrations();
  std::vector<Text> Errors();
  Text Title();
  bool WindowExists();
  // Whether a window watches the HID interfaces now.
  bool Watching();
  // The timers set now, by identifier.
  std::vector<uint32_t> Timers();
  // Timer calls refused because they came from another thread than the window's.
  int ForeignTimerCalls();

 private:
  friend class SimInputWindow;
  // Queues a message for `window` and waits until it was handled; false when the window
  // stopped running first.
  bool SendLocked(std::unique_lock<std::mutex>& hold, SimInputWindow* window, const SimMessage& message);

  std::mutex lock_;
  std::condition_variable changed_;
  SimInputWindow* running_ = nullptr;
  SimInputWindow* watching_ = nullptr;
  bool window_exists_ = false;
  bool refuse_ = false;
  Text title_;
  std::map<uintptr_t, Text> names_;
  std::map<Text, uintptr_t> virtual_handles_;
  std::vector<os::RawInputUsage> registrations_;
  std::vector<Text> errors_;
  std::map<uint32_t, SimTimer> timers_;
  int foreign_timer_calls_ = 0;
};

struct SimPlatform {
  SimClock clock;
  InputRecorder input;
  VirtualDesktop desktop;
  ShellRecorder shell;
  SimRegistry registry;
  SimSync sync;
  SimResources resources;
  SimHooks hooks;
  SimRawInput raw_input;
  SimThreads threads{resources};
  SimWindows windows;

  // Back to an empty machine: no windows, monitors, files, values or records.
  void Reset();
};

SimPlatform& Sim();

}  // namespace px::sim
