#include "os/sim/sim_platform.h"

namespace px::sim {

bool VirtualDesktop::ButtonsSwapped() {
  std::lock_guard<std::mutex> hold(lock_);
  return swapped_;
}

os::WindowId VirtualDesktop::ForegroundWindow() {
  std::lock_guard<std::mutex> hold(lock_);
  return foreground_;
}

os::WindowId VirtualDesktop::FocusWindowOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.focus;
}

os::WindowId VirtualDesktop::ImeWindowOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.ime;
}

intptr_t VirtualDesktop::ImeControl(os::WindowId ime, uint32_t request, intptr_t value) {
  std::lock_guard<std::mutex> hold(lock_);
  ime_requests_.push_back({ime, request, value});
  constexpr uint32_t kGetOpenStatus = 5;
  constexpr uint32_t kSetOpenStatus = 6;
  if (request == kGetOpenStatus) return open_imes_.count(ime) != 0 ? 1 : 0;
  if (request == kSetOpenStatus) SetImeOpenLocked(ime, value != 0);
  return 0;
}

Text VirtualDesktop::ProcessPathOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? Text() : found->second.process_path;
}

os::Point VirtualDesktop::CursorPos() {
  std::lock_guard<std::mutex> hold(lock_);
  return cursor_;
}

int VirtualDesktop::MonitorIndexAt(os::Point point) {
  for (size_t i = 0; i < monitors_.size(); ++i) {
    const SimMonitor& m = monitors_[i];
    if (point.x >= m.left && point.y >= m.top && point.x < m.left + static_cast<int>(m.mode.width) &&
        point.y < m.top + static_cast<int>(m.mode.height)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool VirtualDesktop::DisplayModeAt(os::Point point, os::DisplayMode* mode) {
  std::lock_guard<std::mutex> hold(lock_);
  int index = MonitorIndexAt(point);
  if (index < 0) return false;
  *mode = monitors_[index].mode;
  return true;
}

bool VirtualDesktop::ApplyDisplayMode(os::Point point, const os::DisplayMode& mode) {
  std::lock_guard<std::mutex> hold(lock_);
  int index = MonitorIndexAt(point);
  if (index < 0) return false;
  monitors_[index].mode = mode;
  return true;
}

void VirtualDesktop::SetDarkFrame(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  if (found != windows_.end()) found->second.dark_frame = true;
}

os::WindowId VirtualDesktop::WindowAt(os::Point) {
  std::lock_guard<std::mutex> hold(lock_);
  return under_cursor_;
}

os::WindowId VirtualDesktop::ParentOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.parent;
}

void VirtualDesktop::SetWindowUnderCursor(os::WindowId id) {
  std::lock_guard<std::mutex> hold(lock_);
  under_cursor_ = id;
}

void VirtualDesktop::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  windows_.clear();
  under_cursor_ = 0;
  open_imes_.clear();
  ime_requests_.clear();
  monitors_.clear();
  foreground_ = 0;
  swapped_ = false;
  cursor_ = {};
}

os::WindowId VirtualDesktop::AddWindow(SimWindow window) {
  std::lock_guard<std::mutex> hold(lock_);
  os::WindowId id = next_id_++;
  windows_[id] = std::move(window);
  return id;
}

SimWindow VirtualDesktop::Window(os::WindowId id) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(id);
  return found == windows_.end() ? SimWindow() : found->second;
}

void VirtualDesktop::SetForeground(os::WindowId id) {
  std::lock_guard<std::mutex> hold(lock_);
  foreground_ = id;
}

void VirtualDesktop::SetButtonsSwapped(bool swapped) {
  std::lock_guard<std::mutex> hold(lock_);
  swapped_ = swapped;
}

void VirtualDesktop::SetCursor(os::Point point) {
  std::lock_guard<std::mutex> hold(lock_);
  cursor_ = point;
}

void VirtualDesktop::AddMonitor(SimMonitor monitor) {
  std::lock_guard<std::mutex> hold(lock_);
  monitors_.push_back(monitor);
}

std::vector<SimMonitor> VirtualDesktop::Monitors() {
  std::lock_guard<std::mutex> hold(lock_);
  return monitors_;
}

void VirtualDesktop::SetImeOpenLocked(os::WindowId ime, bool open) {
  if (open) {
    open_imes_.insert(ime);
  } else {
    open_imes_.erase(ime);
  }
}

void VirtualDesktop::SetImeOpen(os::WindowId ime, bool open) {
  std::lock_guard<std::mutex> hold(lock_);
  SetImeOpenLocked(ime, open);
}

bool VirtualDesktop::ImeOpen(os::WindowId ime) {
  std::lock_guard<std::mutex> hold(lock_);
  return open_imes_.count(ime) != 0;
}

std::vector<ImeRequest> VirtualDesktop::ImeRequests() {
  std::lock_guard<std::mutex> hold(lock_);
  return ime_requests_;
}

}  // namespace px::sim
