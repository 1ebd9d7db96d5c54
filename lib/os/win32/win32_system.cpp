// Time, the registry, events and named mutexes, and module resources.
#include "os/win32/win32_platform.h"

namespace px::os::win32 {
namespace {

constexpr DWORD kMaxTextBytes = 2048;
// CreateWaitableTimerExW: a timer that keeps to the time asked instead of the timer tick
// (Windows 10 1803 and later; earlier systems refuse the flag).
constexpr DWORD kHighResolutionTimer = 0x00000002;
constexpr LONGLONG kTimerUnitsPerMs = 10000;  // 100-nanosecond units

static_assert(kWaitForever == INFINITE, "an endless wait is the system's");

// The time left of `timeout_ms` since `start`, for waits that resume.
DWORD RemainingMs(ULONGLONG start, uint32_t timeout_ms) {
  if (timeout_ms == kWaitForever) return INFINITE;
  const ULONGLONG spent = GetTickCount64() - start;
  return spent >= timeout_ms ? 0 : static_cast<DWORD>(timeout_ms - spent);
}

void DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class WinEvent : public Event {
 public:
  explicit WinEvent(HANDLE handle) : handle_(handle) {}
  void Set() override { SetEvent(handle_.get()); }
  void Reset() override { ResetEvent(handle_.get()); }
  bool Wait(uint32_t timeout_ms) override { return WaitForSingleObject(handle_.get(), timeout_ms) == WAIT_OBJECT_0; }

  bool WaitDispatching(uint32_t timeout_ms) override {
    const HANDLE handle = handle_.get();
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      const DWORD result =
          MsgWaitForMultipleObjectsEx(1, &handle, RemainingMs(start, timeout_ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (result == WAIT_OBJECT_0) return true;
      if (result != WAIT_OBJECT_0 + 1) return false;  // timed out or failed
      DispatchWaitingMessages();
    }
  }

  bool WaitAnsweringSent(uint32_t timeout_ms) override {
    const HANDLE handle = handle_.get();
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      const DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, RemainingMs(start, timeout_ms), QS_SENDMESSAGE, 0);
      if (result == WAIT_OBJECT_0) return true;
      if (result != WAIT_OBJECT_0 + 1) return false;  // timed out or failed
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // answers the sent messages
    }
  }

 private:
  OwnedHandle handle_;
};

class WinNamedMutex : public NamedMutex {
 public:
  explicit WinNamedMutex(HANDLE handle) : handle_(handle) {}

  // An abandoned mutex is handed to the next waiter, which then holds it.
  bool LockFor(uint32_t timeout_ms) override {
    const DWORD waited = WaitForSingleObject(handle_.get(), timeout_ms);
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  void Unlock() override { ReleaseMutex(handle_.get()); }

 private:
  OwnedHandle handle_;
};

// Any address inside the library's own module.
void OwnModuleAnchor() {}

class OwnedKey {
 public:
  OwnedKey() = default;
  ~OwnedKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OwnedKey(const OwnedKey&) = delete;
  OwnedKey& operator=(const OwnedKey&) = delete;

  HKEY* Out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

uint64_t WinClock::NowMs() { return GetTickCount64(); }

// Sleep rounds up to the timer tick (15.6 ms unless a program asked for less), so a
// 2 ms wait would last 16 ms; a high-resolution timer waits what is asked.
void WinClock::SleepMs(uint32_t ms) {
  OwnedHandle timer(CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, SYNCHRONIZE | TIMER_MODIFY_STATE));
  LARGE_INTEGER due;
  due.QuadPart = -kTimerUnitsPerMs * ms;  // negative: relative to now
  if (!timer || !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) {
    Sleep(ms);
    return;
  }
  WaitForSingleObject(timer.get(), INFINITE);
}

bool WinRegistry::ReadMachineText(const Text& key, const Text& value, Text* out) {
  OwnedKey opened;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(key), 0, KEY_READ, opened.Out()) != ERROR_SUCCESS) return false;
  wchar_t buffer[kMaxTextBytes / sizeof(wchar_t)];
  DWORD type = 0;
  DWORD size = kMaxTextBytes;
  if (RegQueryValueExW(opened.get(), Wide(value), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return false;
  }
  // The stored text need not end with a terminator; stop at the first one if it does.
  size_t length = 0;
  const size_t stored = size / sizeof(wchar_t);
  while (length < stored && buffer[length] != L'\0') ++length;
  *out = TextOf(buffer, length);
  return true;
}

std::unique_ptr<Event> WinSync::CreateEvent(bool manual_reset, bool signalled, bool inheritable) {
  SECURITY_ATTRIBUTES attributes = {};
  attributes.nLength = sizeof(attributes);
  attributes.bInheritHandle = inheritable ? TRUE : FALSE;
  HANDLE handle = CreateEventW(&attributes, manual_reset ? TRUE : FALSE, signalled ? TRUE : FALSE, nullptr);
  if (handle == nullptr) return nullptr;
  return std::make_unique<WinEvent>(handle);
}

std::unique_ptr<NamedMutex> WinSync::CreateNamedMutex(const Text& name) {
  HANDLE handle = CreateMutexW(nullptr, FALSE, Wide(name));
  if (handle == nullptr) return nullptr;
  return std::make_unique<WinNamedMutex>(handle);
}

// Each hold is one more load of the module, so a host's FreeLibrary cannot unmap it.
void WinResources::HoldOwnModule() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&OwnModuleAnchor),
                          &module)) {
    return;
  }
  own_module_.store(module);
  ++own_module_holds_;
}

// Hold and release come in pairs from one thread at a time (start-up and shutdown).
void WinResources::ReleaseOwnModule() {
  if (own_module_holds_.load() == 0) return;  // the hold had failed
  --own_module_holds_;
  FreeLibrary(own_module_.load());
}

ModuleId WinResources::OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModuleAnchor), &module);
  return module;
}

bool WinResources::Find(ModuleId module, unsigned id, const Text& type, const uint8_t** data, uint32_t* size) {
  constexpr unsigned kMaxId = 0xFFFF;  // a larger id would wrap onto another resource
  if (id == 0 || id > kMaxId) return false;
  HMODULE handle = static_cast<HMODULE>(module);
  HRSRC found = FindResourceW(handle, MAKEINTRESOURCEW(id), Wide(type));
  if (found == nullptr) return false;
  const DWORD length = SizeofResource(handle, found);
  HGLOBAL loaded = length == 0 ? nullptr : LoadResource(handle, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return false;
  *data = static_cast<const uint8_t*>(bytes);
  *size = length;
  return true;
}

}  // namespace px::os::win32
