#include "actions/worker.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "actions/executor.h"
#include "os/platform.h"

namespace px::actions {
namespace {

constexpr int kQueueCapacity = 32;

class Worker {
 public:
  bool Start();
  void Stop();
  bool Post(const WorkerJob& job);
  bool HoldsInput() const { return input_jobs_.load() > 0; }
  void WaitUntilIdle();

 private:
  void Run();
  bool Take(WorkerJob* job);
  bool Ended();
  void Finish(const WorkerJob& job);

  std::mutex lock_;
  std::condition_variable idle_;
  std::unique_ptr<os::Event> wake_up_;  // auto-reset: set once per post
  std::thread thread_;
  bool running_ = false;  // takes new jobs
  WorkerJob queue_[kQueueCapacity];
  int head_ = 0;
  int queued_ = 0;
  int unfinished_ = 0;  // queued or running
  std::atomic<int> input_jobs_{0};
};

// Never destroyed: a process may end while the thread runs, and destroying a running
// std::thread would end it abnormally.
Worker& TheWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

bool Worker::Start() {
  os::Platform& os = os::Current();
  std::lock_guard<std::mutex> hold(lock_);
  if (running_) return false;
  if (!wake_up_) wake_up_ = os.sync->CreateEvent(false, false, false);
  if (!wake_up_) return false;
  // The thread runs the library's code: the module stays loaded until it has ended.
  os.resources->HoldOwnModule();
  try {
    thread_ = std::thread(&Worker::Run, this);
  } catch (const std::system_error&) {
    os.resources->ReleaseOwnModule();
    return false;
  }
  running_ = true;
  return true;
}

void Worker::Stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!running_) return;
    running_ = false;
  }
  wake_up_->Set();
  thread_.join();
  os::Current().resources->ReleaseOwnModule();
}

bool Worker::Post(const WorkerJob& job) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!running_ || queued_ == kQueueCapacity) return false;
    queue_[(head_ + queued_) % kQueueCapacity] = job;
    ++queued_;
    ++unfinished_;
    if (job.injects) ++input_jobs_;
  }
  wake_up_->Set();
  return true;
}

void Worker::WaitUntilIdle() {
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [this] { return unfinished_ == 0; });
}

void Worker::Run() {
  const std::unique_ptr<os::ComSession> com = os::Current().shell->OpenComSession();
  WorkerJob job;
  for (;;) {
    while (Take(&job)) {
      RunJob(job, com.get());
      Finish(job);
    }
    if (Ended()) return;
    wake_up_->WaitDispatching(os::kWaitForever);
  }
}

bool Worker::Take(WorkerJob* job) {
  std::lock_guard<std::mutex> hold(lock_);
  if (queued_ == 0) return false;
  *job = queue_[head_];
  head_ = (head_ + 1) % kQueueCapacity;
  --queued_;
  return true;
}

// Stopped, and nothing left to run.
bool Worker::Ended() {
  std::lock_guard<std::mutex> hold(lock_);
  return !running_ && queued_ == 0;
}

void Worker::Finish(const WorkerJob& job) {
  std::lock_guard<std::mutex> hold(lock_);
  if (job.injects) --input_jobs_;
  if (--unfinished_ == 0) idle_.notify_all();
}

}  // namespace

bool StartWorker() { return TheWorker().Start(); }

void StopWorker() { TheWorker().Stop(); }

bool PostToWorker(const WorkerJob& job) { return TheWorker().Post(job); }

bool WorkerHoldsInput() { return TheWorker().HoldsInput(); }

void WaitForWorker() { TheWorker().WaitUntilIdle(); }

}  // namespace px::actions
