// Time, the registry, events and named mutexes, and module resources.
#include "os/win32/win32_platform.h"

namespace px::os::win32 {
namespace {

constexpr DWORD kMaxTextBytes = 2048;

class WinEvent : public Event {
 public:
  explicit WinEvent(HANDLE handle) : handle_(handle) {}
  void Set() override { SetEvent(handle_.get()); }
  void Reset() override { ResetEvent(handle_.get()); }
  void Pulse() override { PulseEvent(handle_.get()); }
  bool Wait(uint32_t timeout_ms) override { return WaitForSingleObject(handle_.get(), timeout_ms) == WAIT_OBJECT_0; }

 private:
  OwnedHandle handle_;
};

class WinNamedMutex : public NamedMutex {
 public:
  explicit WinNamedMutex(HANDLE handle) : handle_(handle) {}
  void Lock() override { WaitForSingleObject(handle_.get(), INFINITE); }
  void Unlock() override { ReleaseMutex(handle_.get()); }
  bool LockFor(uint32_t timeout_ms) override {
    const DWORD waited = WaitForSingleObject(handle_.get(), timeout_ms);
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }

 private:
  OwnedHandle handle_;
};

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

void WinClock::SleepMs(uint32_t ms) { Sleep(ms); }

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
