// PX_InitLib, PX_FreeLib, PX_Stop and the setters.
#include "core/library.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "actions/panel/adjustment_panel.h"
#include "actions/worker.h"
#include "core/host_events.h"
#include "core/settings.h"
#include "core/text.h"
#include "input/input_threads.h"
#include "os/platform.h"

namespace px::core {
namespace {

// One instance for the library's lifetime, reached only through State().
struct LibraryState {
  std::mutex start_lock;  // serialises PX_InitLib calls
  bool initialised = false;
  std::unique_ptr<os::Event> wake_up;
  std::unique_ptr<os::NamedMutex> exchange_mutex;
  std::unique_ptr<os::NamedMutex> presence_mutex;
  // Filled once by the first successful PX_InitLib; read through Models().
  ModelTable models{};
};

// Created on first use, which the language makes thread-safe.
LibraryState& State() {
  static LibraryState state;
  return state;
}

}  // namespace

void CopyModelTable(ModelTable& models, const PX_MODEL_FILTER* table, int count) {
  // A null table is treated as an empty one, whatever count says.
  if (count > 0 && table == nullptr) count = 0;
  int rows = std::min(count, kMaxModelFilters);
  if (rows > 0) std::memcpy(models.rows, table, sizeof(PX_MODEL_FILTER) * rows);
  // A count of 250 copies 200 rows and stores 200; a negative count copies nothing and is stored
  // as given.
  models.count = count > kMaxModelFilters ? kMaxModelFilters : count;
}

const ModelTable& Models() { return State().models; }

void WakeScrollThread() {
  os::Event* event = State().wake_up.get();
  // Before the first PX_InitLib there is no event, and the wake-up is dropped.
  if (event != nullptr) event->Set();
}

os::Event* WakeUpEvent() { return State().wake_up.get(); }

namespace {

// The library's long-lived threads, in the order they start; they stop in reverse.
void StartLibraryThreads() {
  actions::panel::Panel().Start();
  actions::StartWorker();
  // The input threads start last, after the panel and worker they may hand work to.
  input::StartInputThreads();
}

void StopLibraryThreads() {
  input::StopInputThreads();
  actions::StopWorker();
  actions::panel::Panel().Stop();
}

}  // namespace
}  // namespace px::core

using px::core::Settings;

extern "C" PXLIB_API int PX_InitLib(PX_HOST_CALLBACK callback, const PX_MODEL_FILTER* table, int count) {
  auto& state = px::core::State();
  std::lock_guard<std::mutex> hold(state.start_lock);
  // Refreshed on every call, even those that return 0 below.
  Settings().is_win11.store(isWin11());
  px::os::Platform& os = px::os::Current();
  // Auto-reset, unsignalled until there is work, and not inherited by programs the host
  // starts.
  if (!state.wake_up) state.wake_up = os.sync->CreateEvent(false, false, false);
  // A later call returns 0 and keeps the first callback, table and threads.
  if (state.initialised) return 0;
  state.initialised = true;
  px::core::CopyModelTable(state.models, table, count);
  px::core::SetHostCallback(callback);
  // Both named mutexes are held, unused here, for as long as the library state lives.
  state.exchange_mutex = os.sync->CreateNamedMutex(u"Local\\px_2801MLIB");
  state.presence_mutex = os.sync->CreateNamedMutex(u"Local\\px_HIGHTLAP");
  px::core::StartLibraryThreads();
  return 1;
}

extern "C" PXLIB_API void PX_FreeLib(void) {
  // The host callback is cleared, and running host calls waited for, before any thread is stopped.
  px::core::ClearHostCallbackAndWait();
  px::core::StopLibraryThreads();
}

extern "C" PXLIB_API void PX_Stop(void) {
  px::os::ShellCommand command;
  command.verb = u"open";
  // By its full path: a bare name would be looked up through the search path.
  command.file = px::os::Current().shell->ExpandEnvironment(u"%SystemRoot%\\System32\\taskkill.exe");
  // Ends the named process and its child processes forcibly, in a hidden window; only the input
  // threads stop, while the worker and panel keep running.
  command.parameters = u"/IM \"zel_service.exe\" /T /F";
  command.show = px::os::kShowHidden;
  px::os::Current().shell->Execute(command);
  px::input::StopInputThreads();
}

extern "C" PXLIB_API void PX_SetAppHWND(PX_HWND window) {
  Settings().app_window.store(window);
  // A null window is stored but gets no frame change.
  if (window != nullptr) px::os::Current().desktop->SetDarkFrame(reinterpret_cast<px::os::WindowId>(window));
}

extern "C" PXLIB_API void PX_SetHinst(PX_HINSTANCE instance) { Settings().module_instance.store(instance); }

extern "C" PXLIB_API void PX_SetLanguage(const PX_LANGUAGE_TABLE* table) { Settings().language.store(table); }

extern "C" PXLIB_API void PX_SetActiveNotify(int value) { Settings().active_notify.store(value); }

extern "C" PXLIB_API void PX_SetNoFilter(int value) { Settings().no_filter.store(value); }

extern "C" PXLIB_API void PX_EnableTilt(int value) { Settings().tilt.store(value); }

// The first argument is ignored.
extern "C" PXLIB_API void PX_SetErrStr(int, const PX_CHAR* text) {
  Settings().SetErrorText(px::core::TextFrom(text));
}

extern "C" PXLIB_API void PX_SetFontSize(const PX_CHAR* face, int size) {
  Settings().font_size.store(size);
  // 28 gives 33 (33.6 with the fraction dropped); the 64-bit product keeps large sizes from
  // overflowing.
  Settings().scaled_font_size.store(static_cast<int32_t>(int64_t{size} * 6 / 5));  // size x 1.2, fraction dropped
  px::os::Text face_text = px::core::TextFrom(face);
  // An empty or null face keeps the current one.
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
  // Only the low 8 bits are kept and returned: 0x1234 stores and returns 0x34.
  uint32_t stored = combination & 0xFF;
  Settings().slowdown_modifier.store(stored);
  Settings().slowdown_divisor.store(divisor);
  return static_cast<int>(stored);
}
