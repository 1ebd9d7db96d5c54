/*
 * Runs posted jobs one at a time, in order, from a fixed ring queue guarded by lock_. Post adds a
 * job and sets the auto-reset wake_up_ event. Run takes jobs, runs each outside the lock, counts
 * it finished, and waits on the event once the queue is empty. unfinished_ counts queued plus
 * running jobs, so WaitUntilIdle can wait on idle_ until all of them are done; input_jobs_ counts
 * those that inject input.
 */
#include "actions/worker.h"

#include <atomic>
#include <memory>

#include "actions/executor.h"
#include "os/platform.h"

namespace px::actions {
namespace {

// The worker that actions post to: set while one runs. Workers are never destroyed
// while they run (Stop clears this first).
std::atomic<Worker*> g_running{nullptr};

}  // namespace

bool Worker::Start() {
  std::lock_guard<std::mutex> hold(lock_);
  if (running_) return true;
  if (!wake_up_) wake_up_ = os_.sync->CreateEvent(false, false, false);
  if (!wake_up_) return false;
  // The thread runs the library's code: the module stays loaded until it has ended.
  os_.resources->HoldOwnModule();
  thread_ = threads_.Start("action worker", [this] { Run(); });
  if (!thread_) {
    os_.resources->ReleaseOwnModule();
    return false;
  }
  running_ = true;
  g_running.store(this);
  return true;
}

void Worker::Stop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!running_) return;
    running_ = false;
  }
  Worker* self = this;
  // Clears the global pointer only while it still names this worker, then wakes the thread so that
  // Run drains the queue and returns.
  g_running.compare_exchange_strong(self, nullptr);
  wake_up_->Set();
  thread_->Join();
  thread_.reset();
  os_.resources->ReleaseOwnModule();
}

bool Worker::Post(const WorkerJob& job) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!running_ || queued_ == kWorkerQueueCapacity) return false;
    // The slot after the last queued job, wrapping around; e.g. head 30 with 3 queued writes slot
    // (30 + 3) % 32 = 1.
    queue_[(head_ + queued_) % kWorkerQueueCapacity] = job;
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
  const std::unique_ptr<os::ComSession> com = os_.shell->OpenComSession();
  WorkerJob job;
  for (;;) {
    // Jobs run outside the lock, so a slow job does not block posts from other threads.
    while (Take(&job)) {
      RunJob(job, com.get());
      Finish(job);
    }
    // Checked only after the queue is drained, so jobs queued before Stop still run.
    if (Ended()) return;
    wake_up_->WaitDispatching(os::kWaitForever);
  }
}

bool Worker::Take(WorkerJob* job) {
  std::lock_guard<std::mutex> hold(lock_);
  if (queued_ == 0) return false;
  *job = queue_[head_];
  head_ = (head_ + 1) % kWorkerQueueCapacity;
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
  // Waiters wake only when the last queued or running job has finished.
  if (--unfinished_ == 0) idle_.notify_all();
}

bool PostToWorker(const WorkerJob& job) {
  Worker* worker = g_running.load();
  return worker != nullptr && worker->Post(job);
}

bool WorkerHoldsInput() {
  Worker* worker = g_running.load();
  return worker != nullptr && worker->HoldsInput();
}

void WaitForWorker() {
  if (Worker* worker = g_running.load()) worker->WaitUntilIdle();
}

}  // namespace px::actions
