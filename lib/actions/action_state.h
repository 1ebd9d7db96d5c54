// Mode words that actions switch and the input paths read on their next event.
#pragma once

#include <atomic>
#include <cstdint>

#include "actions/clipboard_tools.h"
#include "actions/panel_control.h"
#include "core/notices.h"

namespace px::actions {

struct ActionState {
  std::atomic<int32_t> wheel_mode{0};
  std::atomic<int32_t> wheel_variant{0};
  std::atomic<int32_t> wheel_used{0};
  std::atomic<int32_t> motion_mode{0};
  std::atomic<int32_t> motion_used{0};
  std::atomic<int32_t> motion_accumulator_x{0};
  std::atomic<int32_t> motion_accumulator_y{0};
  std::atomic<int32_t> slowdown_active{0};
  std::atomic<int32_t> slowdown_divisor{0};
  std::atomic<int32_t> slowdown_remainder_x{0};
  std::atomic<int32_t> slowdown_remainder_y{0};
  std::atomic<int32_t> auto_scroll_step{0};
  std::atomic<int32_t> image_editor_mode{0};
  std::atomic<int32_t> translator_busy{0};
  // Wheel steps waiting for the scroll thread.
  std::atomic<int32_t> pending_scroll{0};
};

ActionState& Modes();

// Adds wheel steps for the horizontal-scroll thread and wakes it. A wake-up that finds
// the thread busy is lost; the total keeps the amount and only its sign counts at the
// next one.
void AddPendingScroll(int32_t steps);

// The notification window and the adjustment panel that actions and the input paths
// use. The library sets them before the threads that use them start and clears them
// after those threads ended; null means there is none, and the steps that use it do
// nothing.
void SetNoticeSink(core::NoticeSink* notices);
core::NoticeSink* Notices();
void SetPanelControl(PanelControl* panel);
PanelControl* Panel();
// The clipboard history and the translator while the library runs; null otherwise.
void SetClipboardHistory(ClipboardHistoryControl* history);
ClipboardHistoryControl* ClipboardHistory();
void SetTranslator(TranslatorControl* translator);
TranslatorControl* Translator();

}  // namespace px::actions
