/*
 * Holds the process-wide mode words and the notice, panel, clipboard-history and translator
 * pointers. Each pointer is atomic, so threads can set and read it without a lock.
 */
#include "actions/action_state.h"

#include "core/library.h"

namespace px::actions {
namespace {
std::atomic<core::NoticeSink*> g_notices{nullptr};
std::atomic<PanelControl*> g_panel{nullptr};
std::atomic<ClipboardHistoryControl*> g_clipboard_history{nullptr};
std::atomic<TranslatorControl*> g_translator{nullptr};
}  // namespace

// A function-local static, built on first use and shared by every caller.
ActionState& Modes() {
  static ActionState state;
  return state;
}

void AddPendingScroll(int32_t steps) {
  // The steps are added before the wake-up, so a woken scroll thread already finds them.
  Modes().pending_scroll.fetch_add(steps);
  core::WakeScrollThread();
}

void SetNoticeSink(core::NoticeSink* notices) { g_notices.store(notices); }

core::NoticeSink* Notices() { return g_notices.load(); }

void SetPanelControl(PanelControl* panel) { g_panel.store(panel); }

PanelControl* Panel() { return g_panel.load(); }

void SetClipboardHistory(ClipboardHistoryControl* history) { g_clipboard_history.store(history); }

ClipboardHistoryControl* ClipboardHistory() { return g_clipboard_history.load(); }

void SetTranslator(TranslatorControl* translator) { g_translator.store(translator); }

TranslatorControl* Translator() { return g_translator.load(); }

}  // namespace px::actions
