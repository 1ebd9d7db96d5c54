/*
 * Parses the start switches, then uses named events to decide whether this start runs as the only
 * instance, passes a show or close request to the running one, or ends. The running instance later
 * waits on the events it created, in a loop that calls back to show the dialog.
 */
#include "program/start_options.h"

namespace px::program {
namespace {

std::u16string LowerAscii(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

bool HasSwitch(const std::u16string& lowered, const char16_t* name) {
  // The test is a substring search from the second character, so a switch counts wherever it
  // appears in the rest of the line.
  return lowered.size() > 1 && lowered.find(name, 1) != std::u16string::npos;
}

}  // namespace

StartOptions ReadCommandLine(const std::u16string& command_line) {
  const std::u16string lowered = LowerAscii(command_line);
  StartOptions options;
  options.close = HasSwitch(lowered, u"/close");
  options.hide = HasSwitch(lowered, u"/hide");
  return options;
}

StartDecision DecideStart(const StartOptions& options, InstanceEvents& events) {
  if (options.close) {
    // The wait happens only when an existing close event could be set.
    if (events.SetExisting(kCloseEventName)) events.WaitUntilGone(kShowEventName, kCloseWaitMs);
    return StartDecision::kEndAfterClose;
  }
  switch (events.Create(kShowEventName)) {
    case InstanceEvents::Created::kExisted:
      events.SetExisting(kShowEventName);
      return StartDecision::kEndAfterShow;
    case InstanceEvents::Created::kFailed:
      return StartDecision::kEndOnFailure;
    case InstanceEvents::Created::kNew:
      break;
  }
  // Only the instance that goes on to run creates the close event; the result of creating it is
  // not checked.
  events.Create(kCloseEventName);
  return StartDecision::kRun;
}

void WatchShowEvent(HeldEvents& events, const std::atomic<bool>& closing, const std::function<void()>& show) {
  while (!closing) {
    // `closing` is checked again after waking, so a show that arrives during shutdown is not acted
    // on.
    if (events.WaitShowOrClose() == HeldEvents::Woke::kClose || closing) return;
    events.ResetShow();
    show();
  }
}

}  // namespace px::program
