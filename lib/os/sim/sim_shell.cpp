#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

class SimComSession : public os::ComSession {
 public:
  explicit SimComSession(ShellRecorder& shell) : shell_(shell) {}
  ~SimComSession() override { shell_.CloseSession(); }
  bool ReadBrightness(int* percent) override { return shell_.ReadBrightness(percent); }
  bool WriteBrightness(int percent) override { return shell_.WriteBrightness(percent); }
  void ToggleDesktop() override { shell_.ToggleDesktop(); }

 private:
  ShellRecorder& shell_;
};

}  // namespace

void ShellRecorder::Record(ShellEffect::Kind kind, const os::ShellCommand& command, int brightness) {
  const Stamp stamp = NextStamp();
  std::lock_guard<std::mutex> hold(lock_);
  effects_.push_back(ShellEffect{kind, command, brightness, stamp});
}

void ShellRecorder::Execute(const os::ShellCommand& command) { Record(ShellEffect::kExecute, command, 0); }

void ShellRecorder::ToggleDesktop() { Record(ShellEffect::kToggleDesktop, {}, 0); }

void ShellRecorder::LockWorkstation() { Record(ShellEffect::kLockWorkstation, {}, 0); }

bool ShellRecorder::FileExists(const Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  return files_.count(path) != 0;
}

// Replaces each %NAME% that names a known variable; others stay as they are.
Text ShellRecorder::ExpandEnvironment(const Text& text) {
  std::lock_guard<std::mutex> hold(lock_);
  Text result;
  size_t i = 0;
  while (i < text.size()) {
    size_t close = text[i] == u'%' ? text.find(u'%', i + 1) : Text::npos;
    auto found = close == Text::npos ? environment_.end() : environment_.find(text.substr(i + 1, close - i - 1));
    if (found == environment_.end()) {
      result.push_back(text[i++]);
      continue;
    }
    result += found->second;
    i = close + 1;
  }
  return result;
}

bool ShellRecorder::ReadBrightness(int* percent) {
  std::lock_guard<std::mutex> hold(lock_);
  if (brightness_ < 0) return false;
  *percent = brightness_;
  return true;
}

bool ShellRecorder::WriteBrightness(int percent) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (brightness_ < 0) return false;
    brightness_ = percent;
  }
  Record(ShellEffect::kWriteBrightness, {}, percent);
  return true;
}

std::unique_ptr<os::ComSession> ShellRecorder::OpenComSession() {
  std::lock_guard<std::mutex> hold(lock_);
  ++open_sessions_;
  session_threads_.push_back(std::this_thread::get_id());
  return std::make_unique<SimComSession>(*this);
}

void ShellRecorder::CloseSession() {
  std::lock_guard<std::mutex> hold(lock_);
  --open_sessions_;
}

int ShellRecorder::OpenSessions() {
  std::lock_guard<std::mutex> hold(lock_);
  return open_sessions_;
}

std::vector<std::thread::id> ShellRecorder::SessionThreads() {
  std::lock_guard<std::mutex> hold(lock_);
  return session_threads_;
}

// Sessions stay as they are: they belong to threads that outlive a reset.
void ShellRecorder::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  effects_.clear();
  files_.clear();
  environment_.clear();
  brightness_ = -1;
  session_threads_.clear();
}

std::vector<ShellEffect> ShellRecorder::Effects() {
  std::lock_guard<std::mutex> hold(lock_);
  return effects_;
}

std::vector<os::ShellCommand> ShellRecorder::Commands() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::ShellCommand> commands;
  for (const ShellEffect& effect : effects_) {
    if (effect.kind == ShellEffect::kExecute) commands.push_back(effect.command);
  }
  return commands;
}

void ShellRecorder::AddFile(const Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  files_.insert(path);
}

void ShellRecorder::SetEnvironment(const Text& name, const Text& value) {
  std::lock_guard<std::mutex> hold(lock_);
  environment_[name] = value;
}

void ShellRecorder::SetBrightness(int percent) {
  std::lock_guard<std::mutex> hold(lock_);
  brightness_ = percent;
}

int ShellRecorder::Brightness() {
  std::lock_guard<std::mutex> hold(lock_);
  return brightness_;
}

}  // namespace px::sim
