/*
 * Tracks the foreground window. The hook and a periodic check both lead to OnForegroundChanged,
 * which stores facts about the window's top-level ancestor under a mutex and posts a message to
 * the host window. CurrentForeground first catches a change the hook missed, then returns a copy
 * of the facts. TakesHorizontalWheel decides from those facts whether the foreground application
 * handles horizontal wheel input itself.
 */
#include "input/foreground.h"

#include <algorithm>
#include <mutex>

#include "actions/input_synthesis.h"
#include "core/settings.h"

namespace px::input {
namespace {

constexpr uint32_t kLastOldExcelVersion = 12;

struct ForegroundStore {
  std::mutex lock;
  ForegroundFacts facts;
};

ForegroundStore& Store() {
  static ForegroundStore store;
  return store;
}

// Only ASCII capitals are lowered; every other character passes through unchanged.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

os::Text LowerFileName(const os::Text& path) {
  const size_t slash = path.find_last_of(u'\\');
  // Keeps the text after the last backslash, or the whole path when there is none.
  os::Text name = slash == os::Text::npos ? path : path.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(), Lower);
  return name;
}

ForegroundFacts FactsOf(os::WindowId window) {
  os::DesktopPort& desktop = *os::Current().desktop;
  ForegroundFacts facts;
  facts.window = window;
  os::WindowId top = window;
  // Climbs parents until ParentOf returns 0, so the facts describe the top-level window.
  for (os::WindowId parent = desktop.ParentOf(top); parent != 0; parent = desktop.ParentOf(top)) top = parent;
  const os::Text top_class = desktop.ClassOf(top);
  // Copies at most kClassChars - 1 characters, leaving the last element untouched for the
  // terminator.
  const size_t length = std::min(top_class.size(), static_cast<size_t>(kClassChars - 1));
  std::copy_n(top_class.begin(), length, facts.top_class);
  const os::Text path = desktop.ProcessPathOf(top);
  const os::Text name = LowerFileName(path);
  // The name is matched as a substring after lowering, so "EXCEL.EXE" matches too.
  facts.excel = name.find(u"excel.exe") != os::Text::npos;
  if (facts.excel) {
    // The upper 16 bits of the high version word give the major version. Majors 1 through 12 count
    // as old, so 16 is not old and 0 is not old either.
    const uint32_t major = desktop.FileVersionHigh(path) >> 16;
    facts.old_excel = major >= 1 && major <= kLastOldExcelVersion;
  }
  facts.frame_host = name.find(u"applicationframehost.exe") != os::Text::npos;
  return facts;
}

bool ClassIs(const ForegroundFacts& facts, const char16_t* name) { return os::Text(facts.top_class) == name; }

// Runs the foreground-change work when `window` is not the one the facts describe.
void CatchUnreportedChange(os::WindowId window) {
  {
    std::lock_guard<std::mutex> hold(Store().lock);
    // The same window as the stored facts means nothing changed, so the facts are not recomputed.
    if (Store().facts.window == window) return;
  }
  OnForegroundChanged(window);
}

// The tracking thread's work below: the layout of the foreground window's thread,
// published for the keys the actions inject.
void PublishLayout() { actions::PublishForegroundLayout(os::Current().input->ForegroundLayout()); }

void OnForegroundEvent(os::WindowId window) {
  OnForegroundChanged(window);
  PublishLayout();
}

// Some systems report no foreground change, and none reports a switch of the keyboard
// layout, so the tracking thread also looks for itself.
void CheckForeground() {
  CatchUnreportedChange(os::Current().desktop->ForegroundWindow());
  PublishLayout();
}

}  // namespace

void OnForegroundChanged(os::WindowId window) {
  if (window == 0) return;
  const ForegroundFacts facts = FactsOf(window);
  {
    std::lock_guard<std::mutex> hold(Store().lock);
    Store().facts = facts;
  }
  // A message is posted, carrying the window, only when a host window has been set.
  const auto host = reinterpret_cast<os::WindowId>(core::Settings().app_window.load());
  if (host != 0) os::Current().desktop->PostMessage(host, kForegroundChangedMessage, window, 0);
}

ForegroundFacts CurrentForeground() {
  CatchUnreportedChange(os::Current().desktop->ForegroundWindow());
  std::lock_guard<std::mutex> hold(Store().lock);
  return Store().facts;
}

bool TakesHorizontalWheel(const ForegroundFacts& facts) {
  // Newer Excel, frame-hosted apps and SunAwtFrame windows take it. MSPaintApp and Notepad take it
  // only on Windows 11.
  if (facts.excel && !facts.old_excel) return true;
  if (facts.frame_host || ClassIs(facts, u"SunAwtFrame")) return true;
  return core::Settings().is_win11.load() && (ClassIs(facts, u"MSPaintApp") || ClassIs(facts, u"Notepad"));
}

void TrackForeground(os::MessageLoop* loop) {
  os::Platform& platform = os::Current();
  // The COM session stays open for the whole tracking run and closes when this function returns.
  const std::unique_ptr<os::ComSession> com = platform.shell->OpenComSession();
  const os::HookId hook = platform.hooks->InstallForegroundHook(OnForegroundEvent);
  // One check runs before the loop, so facts and layout exist before the first tick.
  CheckForeground();
  loop->RunTicking(kForegroundCheckMs, CheckForeground);
  // The hook is removed only when installing it returned a nonzero id.
  if (hook != 0) platform.hooks->RemoveForegroundHook(hook);
  actions::PublishForegroundLayout(0);  // nobody keeps it current any more
}

}  // namespace px::input
