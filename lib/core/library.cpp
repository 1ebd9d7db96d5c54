// The model table, the wake-up event and the setters.
#include "core/library.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/settings.h"
#include "core/text.h"
#include "os/platform.h"

namespace px::core {
namespace {

struct LibraryState {
  std::mutex wake_up_lock;  // serialises the event's creation
  std::unique_ptr<os::Event> wake_up;
  ModelTable models{};
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

}  // namespace

void CopyModelTable(ModelTable& models, const PX_MODEL_FILTER* table, int count) {
  if (count > 0 && table == nullptr) count = 0;
  int rows = std::min(count, kMaxModelFilters);
  if (rows > 0) std::memcpy(models.rows, table, sizeof(PX_MODEL_FILTER) * rows);
  models.count = count > kMaxModelFilters ? kMaxModelFilters : count;
}

const ModelTable& Models() { return State().models; }

void SetModelTable(const PX_MODEL_FILTER* table, int count) { CopyModelTable(State().models, table, count); }

void WakeScrollThread() {
  os::Event* event = State().wake_up.get();
  if (event != nullptr) event->Set();
}

os::Event* WakeUpEvent() { return State().wake_up.get(); }

void OpenWakeUpEvent(os::SyncPort& sync) {
  LibraryState& state = State();
  std::lock_guard<std::mutex> hold(state.wake_up_lock);
  if (!state.wake_up) state.wake_up = sync.CreateEvent(false, false, false);
}

}  // namespace px::core

using px::core::Settings;

extern "C" PXLIB_API void PX_SetAppHWND(PX_HWND window) {
  Settings().app_window.store(window);
  if (window != nullptr) px::os::Current().desktop->SetDarkFrame(reinterpret_cast<px::os::WindowId>(window));
}

extern "C" PXLIB_API void PX_SetHinst(PX_HINSTANCE instance) { Settings().module_instance.store(instance); }

extern "C" PXLIB_API void PX_SetLanguage(const PX_LANGUAGE_TABLE* table) { Settings().language.store(table); }

extern "C" PXLIB_API void PX_SetActiveNotify(int value) { Settings().active_notify.store(value); }

extern "C" PXLIB_API void PX_SetNoFilter(int value) { Settings().no_filter.store(value); }

extern "C" PXLIB_API void PX_EnableTilt(int value) { Settings().tilt.store(value); }

extern "C" PXLIB_API void PX_SetErrStr(int, const PX_CHAR* text) {
  Settings().SetErrorText(px::core::TextFrom(text));
}

extern "C" PXLIB_API void PX_SetFontSize(const PX_CHAR* face, int size) {
  Settings().font_size.store(size);
  Settings().scaled_font_size.store(static_cast<int32_t>(int64_t{size} * 6 / 5));  // size x 1.2, fraction dropped
  px::os::Text face_text = px::core::TextFrom(face);
  if (!face_text.empty()) Settings().SetFontFace(std::move(face_text));
}

extern "C" PXLIB_API int PX_EnableRawInput(int value) {
  Settings().raw_input_pass_through.store(value);
  return value;
}

extern "C" PXLIB_API int PX_SetSimpleMode(int value) {
  Settings().simple_mode.store(value);
  return value;
}

extern "C" PXLIB_API int PX_SetSlowdoenModifier(unsigned combination, int divisor) {
  uint32_t stored = combination & 0xFF;
  Settings().slowdown_modifier.store(stored);
  Settings().slowdown_divisor.store(divisor);
  return static_cast<int>(stored);
}
