// The thread that owns one window of the library: start, the bounded wait for a window
// that is slow or never comes, the start on demand that never waits and keeps what is
// posted meanwhile, stop in every order, and the owner's steps around the window's life,
// on the simulated platform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/window_thread.h"
#include "os/sim/sim_platform.h"
#include "os/sim/sim_windows.h"

namespace px::test {
namespace {

using ::testing::ElementsAre;

// The simulated window port, except that window creation can be held back at a gate or
// refused.
class GatedWindows : public os::WindowPort {
 public:
  // Forwards every call to the wrapped port. The gate starts open and nothing is refused.
  explicit GatedWindows(os::WindowPort& windows) : windows_(windows) {}

  // From now on, each window creation blocks in CreateOwnedWindow until Open is called.
  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = false;
  }
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = true;
    opened_.notify_all();
  }
  // From then on, each creation that gets past the gate returns null instead of a window.
  void Refuse() { refuse_ = true; }

  std::unique_ptr<os::Window> CreateOwnedWindow(const os::WindowOptions& options, os::WindowHandler* handler) override {
    std::unique_lock<std::mutex> hold(lock_);
    // The wait happens on the thread that is creating the window. A closed gate therefore outlasts
    // kShortBoundMs, and Start stops waiting without a window.
    opened_.wait(hold, [this] { return open_; });
    if (refuse_) return nullptr;
    return windows_.CreateOwnedWindow(options, handler);
  }
  os::WindowId WindowOfRole(os::WindowRole role) override { return windows_.WindowOfRole(role); }
  std::vector<os::Monitor> Monitors() override { return windows_.Monitors(); }
  bool MonitorNear(os::Point point, os::Monitor* monitor) override { return windows_.MonitorNear(point, monitor); }
  os::Rect VirtualScreen() override { return windows_.VirtualScreen(); }
  std::unique_ptr<os::Canvas> CanvasOn(os::PixelImage& picture) override { return windows_.CanvasOn(picture); }
  bool CaptureScreen(const os::Rect& area, os::PixelImage* picture) override {
    return windows_.CaptureScreen(area, picture);
  }

 private:
  os::WindowPort& windows_;
  std::mutex lock_;
  std::condition_variable opened_;
  bool open_ = true;
  bool refuse_ = false;
};

// Records what reaches it and on which thread.
class RecordingHandler : public os::WindowHandler {
 public:
  void OnTimer(uint32_t) override {}
  void OnRequest(const os::WindowRequest& request) override {
    std::lock_guard<std::mutex> hold(lock);
    requests.push_back(request.code);
    request_thread = std::this_thread::get_id();
    // Calls Start from inside the window's own thread. This proves that such a call answers
    // without waiting for a window that this same thread would have to make.
    if (request.code == kStartAgain) started_again = window_thread->Start(Options());
  }
  void OnPaint() override {}

  static constexpr uint32_t kStartAgain = 99;
  // Every window here has the notice role, so the tests find it through WindowOfRole.
  static os::WindowOptions Options() {
    os::WindowOptions options;
    options.role = os::WindowRole::kNotice;
    options.overlay = true;
    return options;
  }

  std::mutex lock;
  std::vector<uint32_t> requests;
  std::thread::id request_thread;
  core::WindowThread* window_thread = nullptr;
  bool started_again = false;
};

// How long Start waits for the window. A closed gate makes that wait end without a window.
constexpr uint32_t kShortBoundMs = 50;

class WindowThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.Reset();
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}});
    // Points the platform copy at the gate before any Start, so the windows the thread makes pass
    // through it.
    platform.windows = &gated;
    handler.window_thread = &thread;
    // Empties the thread log left by earlier tests, so each test sees only its own start and end
    // lines.
    sim.threads.TakeLog();  // what earlier tests left
  }
  void TearDown() override {
    // The stop runs before the checks. Each test may leave the thread running, and afterwards no
    // thread, module hold, notice window or violation may remain.
    thread.Stop();
    EXPECT_EQ(sim.threads.Running(), 0);
    EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
    EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kNotice), 0u);
    EXPECT_TRUE(sim.windows.TakeViolations().empty()) << "a window call came from another thread";
  }

  // Waits for the window being made, then for everything sent to it.
  void WaitForWindow() {
    // Waits up to 10 s of real time for the notice window's loop to run, then for the requests
    // already posted to be handled.
    ASSERT_TRUE(sim.windows.WaitForLoops(os::WindowRole::kNotice, 1, 10000));
    ASSERT_NE(thread.Id(), 0u);
    sim.windows.Settle();
  }
  std::vector<uint32_t> Handled() {
    std::lock_guard<std::mutex> hold(handler.lock);
    return handler.requests;
  }

  os::WindowRequest Request(uint32_t code) {
    os::WindowRequest request;
    request.code = code;
    return request;
  }

  sim::SimPlatform& sim = sim::Sim();
  // Members are built in declaration order. The gate, the platform copy, the handler and the step
  // records all exist before the thread that uses them.
  GatedWindows gated{*os::Current().windows};
  os::Platform platform = os::Current();
  RecordingHandler handler;
  std::vector<std::string> steps;
  std::thread::id before_thread;
  bool hidden_after = false;
  // The first step runs on the window's thread before the window exists, and records the notice
  // window's id, which is expected to be 0. The second step runs after the loop, while the window
  // still exists, and hides it.
  core::WindowThread thread{platform, os::Threads(), "test window", &handler,
                            {[this] {
                               before_thread = std::this_thread::get_id();
                               steps.push_back("before: window " + std::to_string(sim.windows.WindowOfRole(
                                                                       os::WindowRole::kNotice)));
                             },
                             [this] {
                               hidden_after = thread.own()->Hide();
                               steps.push_back("after");
                             }},
                            kShortBoundMs};
};

TEST_F(WindowThreadTest, StartMakesTheWindowOnItsOwnThreadThatHoldsTheModule) {
  EXPECT_EQ(thread.Id(), 0u);
  ASSERT_TRUE(thread.Start(RecordingHandler::Options()));
  const os::WindowId window = sim.windows.WindowOfRole(os::WindowRole::kNotice);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(thread.Id(), window);
  EXPECT_TRUE(thread.HasThread());
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 1);
  EXPECT_TRUE(sim.windows.State(window).options.overlay);

  ASSERT_TRUE(thread.Post(Request(7)));
  sim.windows.Settle();
  {
    std::lock_guard<std::mutex> hold(handler.lock);
    EXPECT_THAT(handler.requests, ElementsAre(7u));
    EXPECT_NE(handler.request_thread, std::this_thread::get_id());
    // The requests and the before step share one thread, and that thread is not the test's.
    EXPECT_EQ(handler.request_thread, before_thread) << "the steps and the messages share the window's thread";
  }
  // A second Start while the window runs succeeds without a new thread; the thread log below shows
  // only one start.
  EXPECT_TRUE(thread.Start(RecordingHandler::Options())) << "runs already";

  thread.Stop();
  EXPECT_THAT(steps, ElementsAre("before: window 0", "after"));
  EXPECT_TRUE(hidden_after) << "the window still exists for the owner's last step";
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window", "end test window"));
  EXPECT_FALSE(thread.HasThread());
  EXPECT_EQ(thread.Id(), 0u);
  EXPECT_FALSE(thread.Post(Request(8))) << "no window after the stop";
}

TEST_F(WindowThreadTest, StartFromTheWindowsOwnThreadAnswersAtOnce) {
  ASSERT_TRUE(thread.Start(RecordingHandler::Options()));
  ASSERT_TRUE(thread.Post(Request(RecordingHandler::kStartAgain)));
  sim.windows.Settle();
  std::lock_guard<std::mutex> hold(handler.lock);
  EXPECT_TRUE(handler.started_again);
  // The nested Start neither started a thread nor waited: the log holds one start only.
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window"));
}

TEST_F(WindowThreadTest, AWindowSlowerThanTheBoundComesLaterAndStillStopsCleanly) {
  gated.Close();
  // The thread lives on at the gate. A request posted now is kept and handled first once the
  // window exists.
  EXPECT_FALSE(thread.Start(RecordingHandler::Options())) << "the caller stopped waiting at the bound";
  EXPECT_TRUE(thread.HasThread());
  EXPECT_TRUE(thread.Post(Request(1))) << "kept for the window on its way";
  gated.Open();
  WaitForWindow();
  EXPECT_THAT(Handled(), ElementsAre(1u));
  EXPECT_TRUE(thread.Start(RecordingHandler::Options())) << "the late window counts once it runs";
}

// The gate holds the window back until after the callers returned: none of them waits for it.
TEST_F(WindowThreadTest, OnDemandPostsWhileTheWindowIsMadeReachItFirstAndInOrder) {
  gated.Close();
  thread.StartOnDemand(RecordingHandler::Options());
  ASSERT_TRUE(thread.Ensure()) << "the window is on its way";
  EXPECT_TRUE(thread.HasThread());
  EXPECT_EQ(thread.Id(), 0u);
  std::vector<uint32_t> kept;
  // Exactly kKeptRequests requests are kept while the window is being made. The next one is
  // refused, yet later requests posted after the window runs are accepted again.
  for (uint32_t code = 1; code <= core::kKeptRequests; ++code) {
    EXPECT_TRUE(thread.Post(Request(code))) << code;
    kept.push_back(code);
  }
  EXPECT_FALSE(thread.Post(Request(100))) << "no room for more";
  EXPECT_TRUE(thread.Ensure()) << "still on its way; nothing more starts";
  EXPECT_TRUE(Handled().empty());

  gated.Open();
  WaitForWindow();
  ASSERT_TRUE(thread.Post(Request(50)));
  sim.windows.Settle();
  kept.push_back(50);
  EXPECT_EQ(Handled(), kept) << "the kept requests first, in order, then the later ones";
  {
    std::lock_guard<std::mutex> hold(handler.lock);
    EXPECT_EQ(handler.request_thread, before_thread);
  }
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window"));
}

TEST_F(WindowThreadTest, AStopWhileTheWindowIsMadeDropsWhatWasKept) {
  gated.Close();
  thread.StartOnDemand(RecordingHandler::Options());
  ASSERT_TRUE(thread.Ensure());
  ASSERT_TRUE(thread.Post(Request(1)));
  ASSERT_TRUE(thread.Post(Request(2)));
  std::thread stopper([this] { thread.Stop(); });
  // Once the stop has begun the window is no longer on its way, and asking for it waits
  // for nothing; only then may the system make it.
  while (thread.Ensure()) std::this_thread::yield();
  EXPECT_FALSE(thread.Post(Request(3)));
  gated.Open();
  stopper.join();
  EXPECT_TRUE(Handled().empty());
  EXPECT_THAT(steps, ElementsAre("before: window 0")) << "the window never ran";
  EXPECT_FALSE(thread.Ensure()) << "nothing starts after the stop";
  EXPECT_FALSE(thread.Post(Request(4)));
}

TEST_F(WindowThreadTest, ARefusedWindowOnDemandDropsWhatWasKept) {
  gated.Close();
  gated.Refuse();
  thread.StartOnDemand(RecordingHandler::Options());
  ASSERT_TRUE(thread.Ensure());
  ASSERT_TRUE(thread.Post(Request(1)));
  gated.Open();
  // Bounded by a million yields: refusal turns Ensure false once the thread has seen the gate
  // open.
  for (int i = 0; i < 1000000 && thread.Ensure(); ++i) std::this_thread::yield();
  EXPECT_FALSE(thread.Ensure()) << "refused: not on its way any more, and not tried again until the stop";
  EXPECT_FALSE(thread.Post(Request(2)));
  thread.Stop();
  EXPECT_TRUE(Handled().empty());
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window", "end test window"));
}

TEST_F(WindowThreadTest, AStopDuringASlowStartLeavesNoWindowRunning) {
  gated.Close();
  EXPECT_FALSE(thread.Start(RecordingHandler::Options()));
  std::thread stopper([this] { thread.Stop(); });
  // The stop waits for the thread, which waits at the gate. Opened a little later, the
  // window is mostly made after the stop began and must never run; opened earlier, it
  // runs and the stop quits it. Either way nothing is left.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  gated.Open();
  stopper.join();
  EXPECT_EQ(sim.threads.Running(), 0);
  EXPECT_EQ(thread.Id(), 0u);
  EXPECT_FALSE(thread.HasThread());
}

TEST_F(WindowThreadTest, ARefusedWindowEndsTheThreadAndStartFails) {
  gated.Refuse();
  EXPECT_FALSE(thread.Start(RecordingHandler::Options()));
  EXPECT_TRUE(thread.HasThread()) << "the thread ran, and is joined by the stop";
  // A refused window is not tried again, even by a new Start, until a stop has joined the thread.
  EXPECT_FALSE(thread.Start(RecordingHandler::Options())) << "still no window until the stop";
  EXPECT_FALSE(thread.Post(Request(1)));
  thread.Stop();
  EXPECT_THAT(steps, ElementsAre("before: window 0")) << "no loop ran, so no last step";
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window", "end test window"));
}

TEST_F(WindowThreadTest, ARefusedThreadHoldsNothing) {
  sim.threads.LimitThreads(0);
  // With no thread allowed the start fails and holds nothing: no module hold, and the before step
  // never ran.
  EXPECT_FALSE(thread.Start(RecordingHandler::Options()));
  sim.threads.LimitThreads(-1);
  EXPECT_FALSE(thread.HasThread());
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
  EXPECT_TRUE(steps.empty());
}

TEST_F(WindowThreadTest, OnDemandTheFirstEnsureStartsItAndNothingStartsAfterTheStop) {
  // Before StartOnDemand, Ensure refuses. After it, the first Ensure is what starts the thread.
  EXPECT_FALSE(thread.Ensure()) << "nothing allowed yet";
  thread.StartOnDemand(RecordingHandler::Options());
  EXPECT_FALSE(thread.HasThread()) << "nothing starts before it is needed";
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
  EXPECT_TRUE(thread.Ensure());
  WaitForWindow();
  EXPECT_TRUE(thread.Ensure()) << "runs already";
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kNotice), thread.Id());
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window"));
  thread.Stop();
  EXPECT_FALSE(thread.Ensure()) << "a late caller after the stop starts nothing";
  EXPECT_FALSE(thread.HasThread());
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("end test window"));
}

TEST_F(WindowThreadTest, EnsureAnswersForAWindowThatStartMade) {
  ASSERT_TRUE(thread.Start(RecordingHandler::Options()));
  EXPECT_TRUE(thread.Ensure());
  EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window"));
}

struct StopCase {
  const char* name;
  // Whether Start runs before the stops.
  bool start;
  // How many times Stop is then called on the test thread.
  int stops_here;
  // Whether one Stop runs first on a thread of its own, which is joined before the others.
  bool stop_elsewhere;
};

class WindowThreadStopTest : public WindowThreadTest, public ::testing::WithParamInterface<StopCase> {};

// Whatever the order, exactly one start and one end are logged, and the state is left clean. A new
// Start then makes a new window, which TearDown stops once more.
TEST_P(WindowThreadStopTest, EndsTheThreadOnceAndIsHarmlessAfter) {
  const StopCase& c = GetParam();
  if (c.start) {
    ASSERT_TRUE(thread.Start(RecordingHandler::Options()));
  }
  if (c.stop_elsewhere) std::thread([this] { thread.Stop(); }).join();
  for (int i = 0; i < c.stops_here; ++i) thread.Stop();
  EXPECT_EQ(sim.threads.Running(), 0);
  EXPECT_EQ(sim.resources.OwnModuleHolds(), 0);
  EXPECT_EQ(thread.Id(), 0u);
  if (c.start) {
    EXPECT_THAT(sim.threads.TakeLog(), ElementsAre("start test window", "end test window"));
  } else {
    EXPECT_TRUE(sim.threads.TakeLog().empty());
  }
  // Started again after the stops: a new window.
  ASSERT_TRUE(thread.Start(RecordingHandler::Options()));
  EXPECT_NE(thread.Id(), 0u);
}

// Stops without a start, stops twice, and stops from another thread with and without a second stop
// on the test thread.
INSTANTIATE_TEST_SUITE_P(Orders, WindowThreadStopTest,
                         ::testing::Values(StopCase{"WithoutStart", false, 1, false},
                                           StopCase{"Twice", true, 2, false},
                                           StopCase{"FromAnotherThread", true, 0, true},
                                           StopCase{"FromAnotherThreadThenHere", true, 1, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace
}  // namespace px::test
