// The library's worker: one thread, with a message loop and a COM session for its whole
// life, that runs the slow parts of actions (launches, the desktop toggle, brightness,
// display rotation, the zoom with its input-method requests, the double click, the image
// editor) one at a time in the order they were posted. The library's composition root
// owns it, starts it in PX_InitLib and stops it in PX_FreeLib; the action paths reach the
// running one through the functions below.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "actions/action_call.h"
#include "os/platform.h"
#include "os/threads.h"

namespace px::actions {

// What a job runs.
enum class JobKind : uint8_t {
  kAction,        // action `code` with `call`
  kEditorAdjust,  // the image editor's values change by `amounts` (hue, saturation, lightness)
  kEditorPanel,   // the image editor's values are read, then the adjustment panel shows
};

// A job for the worker.
struct WorkerJob {
  uint8_t code;
  ActionCall call;
  bool injects;  // the action injects input: later actions wait behind it
  JobKind kind = JobKind::kAction;
  int32_t amounts[3] = {};
};

constexpr int kWorkerQueueCapacity = 32;

class Worker {
 public:
  Worker(os::Platform& os, os::ThreadPort& threads) : os_(os), threads_(threads) {}
  ~Worker() { Stop(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Starts the thread and makes this the worker that actions post to; true when it
  // runs (also when it ran already), false when no thread could be made. The thread
  // keeps the library's module loaded until Stop.
  bool Start();
  // Runs what is queued, then ends the thread and waits for it. Harmless when stopped.
  void Stop();
  bool Post(const WorkerJob& job);
  bool HoldsInput() const { return input_jobs_.load() > 0; }
  void WaitUntilIdle();

 private:
  void Run();
  bool Take(WorkerJob* job);
  bool Ended();
  void Finish(const WorkerJob& job);

  os::Platform& os_;
  os::ThreadPort& threads_;
  std::mutex lock_;
  std::condition_variable idle_;
  std::unique_ptr<os::Event> wake_up_;  // auto-reset: set once per post
  std::unique_ptr<os::Thread> thread_;
  bool running_ = false;  // takes new jobs
  WorkerJob queue_[kWorkerQueueCapacity];
  int head_ = 0;
  int queued_ = 0;
  int unfinished_ = 0;  // queued or running
  std::atomic<int> input_jobs_{0};
};

// The running worker, for the action paths.

// Queues a job without waiting; false when no worker runs or its queue is full.
bool PostToWorker(const WorkerJob& job);

// True while a job that injects input is queued or running on the running worker.
bool WorkerHoldsInput();

// Returns once the running worker has run every job queued so far.
void WaitForWorker();

}  // namespace px::actions
