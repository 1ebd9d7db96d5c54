// The program's command line and the decision a start makes about the instance that may
// already run for this user.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace px::program {

constexpr char16_t kShowEventName[] = u"QUEX_NEW_HELPRIX_DRIVER_ORLO";
constexpr char16_t kCloseEventName[] = u"QUEX_NEW_HELPRIX_DRIVER_ORLO_CLOSE";

struct StartOptions {
  bool close = false;  // "/close": ask a running instance to end, then end
  bool hide = false;   // "/hide": start into the notification area
};

// The switches are found anywhere after the first character, case ignored.
StartOptions ReadCommandLine(const std::u16string& command_line);

// The named events through which instances meet. Events are manual-reset and are set,
// never pulsed: a waiter that is busy when the event is set still sees it afterwards.
class InstanceEvents {
 public:
  enum class Created { kNew, kExisted, kFailed };
  virtual ~InstanceEvents() = default;
  // Creates the event and keeps it for the whole run when it is new.
  virtual Created Create(const char16_t* name) = 0;
  // Opens an existing event with modify rights, sets it and closes it again.
  virtual bool SetExisting(const char16_t* name) = 0;
  // Waits until no event of this name exists any more (the instance holding it ended).
  virtual bool WaitUntilGone(const char16_t* name, uint32_t timeout_ms) = 0;
};

enum class StartDecision {
  kEndAfterClose,  // "/close" was handled (whether or not an instance ran)
  kEndAfterShow,   // another instance runs and was asked to show itself
  kRun,            // this is the first instance; both events are held
  kEndOnFailure,   // the show event could not be created at all
};

// How long "/close" waits for the running instance to end, so that an installer that
// replaces the program afterwards finds its file free.
constexpr uint32_t kCloseWaitMs = 10000;

StartDecision DecideStart(const StartOptions& options, InstanceEvents& events);

// The running instance's side: the show event wakes it until the close event does.
class HeldEvents {
 public:
  enum class Woke { kShow, kClose };
  virtual ~HeldEvents() = default;
  // Blocks until the show or the close event is set (close wins when both are).
  virtual Woke WaitShowOrClose() = 0;
  virtual void ResetShow() = 0;
};

// The show watcher: each time the show event is set it is taken back (reset) before the
// dialog is asked to show, so a start that sets it again meanwhile is seen on the next
// wait. Returns when the close event is set or `closing` is.
void WatchShowEvent(HeldEvents& events, const std::atomic<bool>& closing, const std::function<void()>& show);

}  // namespace px::program
