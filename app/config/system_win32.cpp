// The Windows build: the system's named mutexes, shell and files.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
// After windows.h: the GDI+ headers take their types from it.
#include <gdiplus.h>

#include "config/picture_cache.h"
#include "config/system.h"

namespace px::config {
namespace {

// Reinterprets Text's 16-bit characters as wchar_t, which is 16 bits on Windows. The pointer is
// valid only while the text lives.
const wchar_t* Wide(const Text& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  // Win32 calls report failure with either null or INVALID_HANDLE_VALUE depending on the call, so
  // both count as no handle.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

class Win32Mutex : public os::NamedMutex {
 public:
  explicit Win32Mutex(HANDLE handle) : handle_(handle) {}
  bool LockFor(uint32_t timeout_ms) override {
    const DWORD waited = WaitForSingleObject(handle_.get(), timeout_ms);
    // WAIT_ABANDONED still grants ownership, so a process that died holding the mutex does not
    // lock the others out. A timeout or failure returns false.
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  void Unlock() override { ReleaseMutex(handle_.get()); }

 private:
  Handle handle_;
};

class Win32System : public System {
 public:
  std::unique_ptr<os::NamedMutex> CreateNamedMutex(const Text& name) override {
    // FALSE creates the mutex unowned. If another process already created this name, the call
    // opens the existing mutex.
    HANDLE handle = CreateMutexW(nullptr, FALSE, Wide(name));
    if (handle == nullptr) return nullptr;
    return std::make_unique<Win32Mutex>(handle);
  }

  void Open(const Text& address) override {
    ShellExecuteW(nullptr, L"open", Wide(address), nullptr, nullptr, SW_SHOWNORMAL);
  }

  bool WriteDurably(const std::filesystem::path& path, const std::string& bytes) override {
    // Sharing mode 0 keeps other opens out while writing, and CREATE_ALWAYS truncates an existing
    // file.
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    DWORD written = 0;
    // A single WriteFile call, and a short write fails the call rather than retrying.
    if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
      return false;
    }
    // The data is flushed to disk before the handle closes at the end of the scope.
    return FlushFileBuffers(file.get()) != FALSE;
  }

  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has reached the disk.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }

  void SleepMs(uint32_t ms) override { Sleep(ms); }
};

}  // namespace

System& CurrentSystem() {
  static Win32System system;
  return system;
}

}  // namespace px::config

void px::config::PictureDeleter::operator()(PX_PICTURE* picture) const { delete picture; }
