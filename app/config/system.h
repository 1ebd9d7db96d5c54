// What the settings files need from the system: a mutex shared by the user's
// processes, the shell's "open", and durable, atomic file replacement. The Windows
// build binds it to the system, the native build to the simulated platform and
// POSIX files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "config/text.h"
#include "os/platform.h"

namespace px::config {

class System {
 public:
  virtual ~System() = default;
  // Creates or opens a named mutex; null on failure.
  virtual std::unique_ptr<os::NamedMutex> CreateNamedMutex(const Text& name) = 0;
  // Opens a document or address with the verb "open" in a normal window.
  virtual void Open(const Text& address) = 0;
  // Writes `bytes` to a new file at `path` and forces them to the disk.
  virtual bool WriteDurably(const std::filesystem::path& path, const std::string& bytes) = 0;
  // Puts `from` in the place of `to` in one step: readers see the old file or the new.
  virtual bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

System& CurrentSystem();

// Holds a named mutex for a scope; does nothing for a null one. The wait is bounded:
// a process that hangs while holding the mutex delays us, it does not stop us.
class MutexHold {
 public:
  static constexpr uint32_t kWaitMs = 10000;

  explicit MutexHold(os::NamedMutex* mutex)
      : mutex_(mutex != nullptr && mutex->LockFor(kWaitMs) ? mutex : nullptr) {}
  ~MutexHold() {
    if (mutex_ != nullptr) mutex_->Unlock();
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  os::NamedMutex* mutex_;
};

}  // namespace px::config
