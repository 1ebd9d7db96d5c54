// Low-level keyboard and mouse hooks on a thread of their own (with the message loop
// such hooks need), recording every key and every mouse event other than motion.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace px::test {

struct HookEvent {
  bool keyboard = false;
  WPARAM message = 0;  // WM_KEYDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL, ...
  DWORD vk = 0;        // keys: the virtual key, left and right modifiers folded into one
  int wheel = 0;       // mouse: the signed high word of mouseData
  ULONG_PTR extra = 0;
  bool injected = false;
  DWORD scan = 0;         // keys: the scan code, recorded but not compared
  bool extended = false;  // keys: the extended-key flag, recorded but not compared

  bool operator==(const HookEvent& other) const;
};

void PrintTo(const HookEvent& event, std::ostream* out);

HookEvent KeyEvent(WPARAM message, DWORD vk, ULONG_PTR extra);
HookEvent MouseEvent(WPARAM message, int wheel, ULONG_PTR extra);

class HookRecorder {
 public:
  HookRecorder() = default;
  ~HookRecorder();
  HookRecorder(const HookRecorder&) = delete;
  HookRecorder& operator=(const HookRecorder&) = delete;

  // Starts the hook thread; true once both hooks are in place. One recorder at a time.
  bool Start();
  void Clear();
  // The events so far, once there are at least `count` or after 5 s.
  std::vector<HookEvent> WaitFor(size_t count);

 private:
  static LRESULT CALLBACK KeyboardHook(int code, WPARAM message, LPARAM data);
  static LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data);
  void Run();
  void Add(const HookEvent& event);

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<HookEvent> events_;
  bool started_ = false;
  bool hooked_ = false;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

}  // namespace px::test
