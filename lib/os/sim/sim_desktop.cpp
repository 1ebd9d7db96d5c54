/*
 * Simulates the desktop a program sees: windows with their parent, focus, IME, class, style and
 * client origin, plus monitors, the cursor, the foreground window, keyboard layouts and file
 * versions. Tests build the scene with AddWindow, AddMonitor and the Set methods, then read back
 * what the program did through TakePostedMessages and ImeRequests. One mutex guards all of this
 * state. IME answers have a second lock and condition of their own, so a test can hold them
 * without blocking the rest. Lookups of an unknown window id answer 0, empty text, a default value
 * or the point unchanged.
 */
#include "os/sim/sim_platform.h"

#include <cstddef>
#include <utility>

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

bool VirtualDesktop::ImeControl(os::WindowId ime, uint32_t request, intptr_t value, intptr_t* answer) {
  {
    // Waits here, before taking the main lock, while a test holds IME answers, so the test thread
    // can still drive the desktop and release the gate with HoldImeAnswers(false).
    std::unique_lock<std::mutex> gate(gate_lock_);
    gate_opened_.wait(gate, [this] { return !ime_answers_held_; });
  }
  std::lock_guard<std::mutex> hold(lock_);
  // Logged before any check, so requests to an unknown or hung window still show in ImeRequests.
  ime_requests_.push_back({ime, request, value});
  auto found = windows_.find(ime);
  if (found == windows_.end() || found->second.hung) return false;
  constexpr uint32_t kGetOpenStatus = 5;
  constexpr uint32_t kSetOpenStatus = 6;
  *answer = 0;
  // The answer starts at 0, so any other request succeeds with 0; a get answers 1 when the IME is
  // in open_imes_.
  if (request == kGetOpenStatus) *answer = open_imes_.count(ime) != 0 ? 1 : 0;
  if (request == kSetOpenStatus) SetImeOpenLocked(ime, value != 0);
  return true;
}

Text VirtualDesktop::ProcessPathOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? Text() : found->second.process_path;
}

bool VirtualDesktop::CursorPos(os::Point* point) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!cursor_readable_) return false;
  *point = cursor_;
  return true;
}

os::KeyboardLayout VirtualDesktop::ForegroundLayout() {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(foreground_);
  return found == windows_.end() ? kLayoutUs : found->second.layout;
}

namespace {

os::Monitor LayoutOf(const SimMonitor& m) {
  os::Monitor monitor;
  // A scale of 0 or less counts as 100. The area is the mode in logical units: a 2560 by 1440 mode
  // at 200 percent placed at (1920, 0) covers 1920..3200 by 0..720.
  const int scale = m.scale_percent > 0 ? m.scale_percent : 100;
  monitor.area = {m.left, m.top, m.left + static_cast<int>(m.mode.width * 100 / scale),
                  m.top + static_cast<int>(m.mode.height * 100 / scale)};
  monitor.work_area = monitor.area;
  // Only the bottom edge gives way to the taskbar; a monitor counts as primary only when its
  // origin is (0, 0).
  monitor.work_area.bottom -= m.taskbar;
  monitor.mode = m.mode;
  monitor.primary = m.left == 0 && m.top == 0;
  return monitor;
}

}  // namespace

// Takes no lock: callers must already hold lock_. Monitors are tried in the order added, so where
// areas overlap the earlier one wins; -1 means the point is on none.
int VirtualDesktop::MonitorIndexAt(os::Point point) {
  for (size_t i = 0; i < monitors_.size(); ++i) {
    if (LayoutOf(monitors_[i]).area.Contains(point)) return static_cast<int>(i);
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
  // The area is recomputed from the mode on every query, so a new mode also resizes the monitor's
  // area.
  monitors_[index].mode = mode;
  return true;
}

void VirtualDesktop::SetDarkFrame(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  if (found != windows_.end()) found->second.dark_frame = true;
}

void VirtualDesktop::HoldImeAnswers(bool held) {
  {
    std::lock_guard<std::mutex> gate(gate_lock_);
    ime_answers_held_ = held;
  }
  gate_opened_.notify_all();
}

// The point is ignored: the answer is whatever SetWindowUnderCursor last set.
os::WindowId VirtualDesktop::WindowAt(os::Point) {
  std::lock_guard<std::mutex> hold(lock_);
  return under_cursor_;
}

os::WindowId VirtualDesktop::ParentOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.parent;
}

Text VirtualDesktop::ClassOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? Text() : found->second.window_class;
}

uint32_t VirtualDesktop::StyleOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found == windows_.end() ? 0 : found->second.style;
}

bool VirtualDesktop::IsVisible(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  return found != windows_.end() && found->second.visible;
}

// Returns every descendant, not the window itself, depth first. With A and B children of W and C a
// child of A, the stack pops A, then C, then B, giving A, C, B. Window 0 has no children, since
// parent 0 never matches.
std::vector<os::WindowId> VirtualDesktop::ChildrenOf(os::WindowId window) {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::WindowId> result;
  std::vector<os::WindowId> stack = {window};
  while (!stack.empty()) {
    const os::WindowId parent = stack.back();
    stack.pop_back();
    std::vector<os::WindowId> children;
    for (const auto& [id, data] : windows_) {
      if (data.parent == parent && parent != 0) children.push_back(id);
    }
    // Depth first, in creation order.
    for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back(*child);
    if (parent != window) result.push_back(parent);
  }
  return result;
}

bool VirtualDesktop::PostMessage(os::WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  std::lock_guard<std::mutex> hold(lock_);
  // Messages go only to known windows; they wait in posted_ until a test takes them.
  if (windows_.count(window) == 0) return false;
  posted_.push_back({window, message, wparam, lparam});
  return true;
}

os::Point VirtualDesktop::ScreenToClient(os::WindowId window, os::Point point) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  if (found == windows_.end()) return point;
  return {point.x - found->second.client_origin.x, point.y - found->second.client_origin.y};
}

os::Point VirtualDesktop::ClientToScreen(os::WindowId window, os::Point point) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  if (found == windows_.end()) return point;
  return {point.x + found->second.client_origin.x, point.y + found->second.client_origin.y};
}

uint32_t VirtualDesktop::FileVersionHigh(const Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = file_versions_.find(path);
  return found == file_versions_.end() ? 0 : found->second;
}

void VirtualDesktop::SetFileVersion(const Text& path, uint32_t version_high) {
  std::lock_guard<std::mutex> hold(lock_);
  file_versions_[path] = version_high;
}

std::vector<PostedMessage> VirtualDesktop::TakePostedMessages() {
  std::lock_guard<std::mutex> hold(lock_);
  // Empties the queue as it returns it, so each message is taken once.
  return std::exchange(posted_, {});
}

void VirtualDesktop::SetFocus(os::WindowId window, os::WindowId focus) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(window);
  if (found != windows_.end()) found->second.focus = focus;
}

void VirtualDesktop::SetWindowUnderCursor(os::WindowId id) {
  std::lock_guard<std::mutex> hold(lock_);
  under_cursor_ = id;
}

void VirtualDesktop::Reset() {
  // Opens the IME gate first and outside lock_, so an ImeControl blocked there can proceed; the
  // cursor also becomes readable again below.
  HoldImeAnswers(false);
  std::lock_guard<std::mutex> hold(lock_);
  windows_.clear();
  under_cursor_ = 0;
  file_versions_.clear();
  posted_.clear();
  open_imes_.clear();
  ime_requests_.clear();
  monitors_.clear();
  foreground_ = 0;
  swapped_ = false;
  cursor_ = {};
  cursor_readable_ = true;
}

os::WindowId VirtualDesktop::AddWindow(SimWindow window) {
  std::lock_guard<std::mutex> hold(lock_);
  // Each window gets a fresh id, and Reset does not rewind next_id_, so an id is never handed out
  // twice.
  os::WindowId id = next_id_++;
  windows_[id] = std::move(window);
  return id;
}

SimWindow VirtualDesktop::Window(os::WindowId id) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(id);
  // Returns a copy, so changes to it do not reach the desktop; an unknown id yields a default
  // window.
  return found == windows_.end() ? SimWindow() : found->second;
}

void VirtualDesktop::SetForeground(os::WindowId id) {
  std::lock_guard<std::mutex> hold(lock_);
  foreground_ = id;
}

void VirtualDesktop::SetLayout(os::WindowId id, os::KeyboardLayout layout) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = windows_.find(id);
  if (found != windows_.end()) found->second.layout = layout;
}

void VirtualDesktop::SetButtonsSwapped(bool swapped) {
  std::lock_guard<std::mutex> hold(lock_);
  swapped_ = swapped;
}

void VirtualDesktop::SetCursor(os::Point point) {
  std::lock_guard<std::mutex> hold(lock_);
  cursor_ = point;
}

void VirtualDesktop::SetCursorReadable(bool readable) {
  std::lock_guard<std::mutex> hold(lock_);
  cursor_readable_ = readable;
}

void VirtualDesktop::AddMonitor(SimMonitor monitor) {
  std::lock_guard<std::mutex> hold(lock_);
  monitors_.push_back(monitor);
}

void VirtualDesktop::RemoveMonitor(size_t index) {
  std::lock_guard<std::mutex> hold(lock_);
  // An index past the end is ignored; later monitors shift down one place, so indexes taken
  // earlier may point elsewhere.
  if (index < monitors_.size()) monitors_.erase(monitors_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<SimMonitor> VirtualDesktop::Monitors() {
  std::lock_guard<std::mutex> hold(lock_);
  return monitors_;
}

std::vector<os::Monitor> VirtualDesktop::MonitorLayout() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::Monitor> layout;
  for (const SimMonitor& monitor : monitors_) layout.push_back(LayoutOf(monitor));
  return layout;
}

// Expects lock_ held; SetImeOpen and ImeControl both call it under the lock.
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
