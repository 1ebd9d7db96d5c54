#include "os/sim/sim_platform.h"

namespace px::sim {

void ShellRecorder::Execute(const os::ShellCommand& command) {
  std::lock_guard<std::mutex> hold(lock_);
  commands_.push_back(command);
}

void ShellRecorder::ToggleDesktop() {
  std::lock_guard<std::mutex> hold(lock_);
  ++desktop_toggles_;
}

void ShellRecorder::LockWorkstation() {
  std::lock_guard<std::mutex> hold(lock_);
  ++workstation_locks_;
}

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
  std::lock_guard<std::mutex> hold(lock_);
  if (brightness_ < 0) return false;
  brightness_ = percent;
  return true;
}

bool ShellRecorder::EnterCom() {
  std::lock_guard<std::mutex> hold(lock_);
  ++com_depth_;
  return true;
}

void ShellRecorder::LeaveCom() {
  std::lock_guard<std::mutex> hold(lock_);
  --com_depth_;
}

void ShellRecorder::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  commands_.clear();
  files_.clear();
  environment_.clear();
  desktop_toggles_ = 0;
  workstation_locks_ = 0;
  brightness_ = -1;
}

std::vector<os::ShellCommand> ShellRecorder::Commands() {
  std::lock_guard<std::mutex> hold(lock_);
  return commands_;
}

int ShellRecorder::DesktopToggles() {
  std::lock_guard<std::mutex> hold(lock_);
  return desktop_toggles_;
}

int ShellRecorder::WorkstationLocks() {
  std::lock_guard<std::mutex> hold(lock_);
  return workstation_locks_;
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

int ShellRecorder::ComDepth() {
  std::lock_guard<std::mutex> hold(lock_);
  return com_depth_;
}

}  // namespace px::sim
