// The native build: mutexes and the shell of the simulated platform, POSIX files.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "config/picture_cache.h"
#include "config/system.h"
#include "os/sim/sim_platform.h"

namespace px::config {
namespace {

class NativeSystem : public System {
 public:
  std::unique_ptr<os::NamedMutex> CreateNamedMutex(const Text& name) override {
    return os::Current().sync->CreateNamedMutex(name);
  }

  void Open(const Text& address) override {
    os::ShellCommand command;
    command.verb = u"open";
    command.file = address;
    command.show = os::kShowNormal;
    os::Current().shell->Execute(command);
  }

  bool WriteDurably(const std::filesystem::path& path, const std::string& bytes) override {
    // O_TRUNC makes a reused path start empty, and O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
      // write may take fewer bytes than asked, so the loop repeats. A zero or failed write ends
      // it, and the short count then fails the call.
      const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    // fsync runs only once every byte is written, and close runs either way, so the descriptor is
    // not left open.
    const bool flushed = done == bytes.size() && ::fsync(file) == 0;
    return ::close(file) == 0 && flushed;
  }

  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
    // On POSIX, rename replaces an existing target in one step.
    return std::rename(from.c_str(), to.c_str()) == 0;
  }

  void SleepMs(uint32_t ms) override { os::Current().clock->SleepMs(ms); }
};

}  // namespace

System& CurrentSystem() {
  // A function-local static, built on first use.
  static NativeSystem system;
  return system;
}

}  // namespace px::config

void px::config::PictureDeleter::operator()(PX_PICTURE* picture) const { delete picture; }
