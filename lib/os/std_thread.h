// A joinable thread of the thread port on std::thread, shared by both platforms.
#pragma once

#include <thread>
#include <utility>

#include "os/threads.h"

namespace px::os {

class StdThread : public Thread {
 public:
  explicit StdThread(std::thread thread) : thread_(std::move(thread)) {}
  ~StdThread() override {
    if (thread_.joinable()) thread_.detach();
  }
  void Join() override { thread_.join(); }
  bool IsCurrent() override { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  std::thread thread_;
};

}  // namespace px::os
