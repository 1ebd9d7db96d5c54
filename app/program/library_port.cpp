#include "program/library_port.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace px::program {

// Found at run time: builds of the library without the screen tools do not export it.
bool PxLibrary::SetCutCursor(unsigned cut_cursor, const unsigned* pen_cursors) {
#ifdef _WIN32
  using SetCutCursorFunction = void (*)(unsigned, void*, const unsigned*, void*);
  HMODULE library = GetModuleHandleW(L"PXLIB.dll");
  const auto set = library == nullptr ? nullptr
                                      : reinterpret_cast<SetCutCursorFunction>(
                                            reinterpret_cast<void*>(GetProcAddress(library, "PX_SetCutCursor")));
  if (set == nullptr) return false;
  set(cut_cursor, nullptr, pen_cursors, nullptr);
  return true;
#else
  (void)cut_cursor;
  (void)pen_cursors;
  return false;
#endif
}

void PxLibrary::SetHinst(PX_HINSTANCE instance) { PX_SetHinst(instance); }
int PxLibrary::InitLib(PX_HOST_CALLBACK callback, const PX_MODEL_FILTER* table, int count) {
  return PX_InitLib(callback, table, count);
}
void PxLibrary::SetAppWindow(PX_HWND window) { PX_SetAppHWND(window); }
void PxLibrary::Stop() { PX_Stop(); }
void PxLibrary::FreeLib() { PX_FreeLib(); }
int PxLibrary::DeviceCount() { return PX_GetDeviceCount(); }
PX_ITEM_DEF PxLibrary::DeviceAt(int index) { return PX_GetDeviceInfoByIndex(index); }
int PxLibrary::LogicalDeviceCount() { return PX_GetDeviceLogicCount(); }
PX_ITEM_DEF PxLibrary::LogicalDeviceAt(int index) { return PX_GetDeviceLogicInfoByIndex(index); }
int PxLibrary::RefreshInfo() { return PX_RefreshInfo(); }
int PxLibrary::SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model) {
  return PX_SetButtonMask(unique_id, mask, option, option2, model);
}
int PxLibrary::SetDeviceState(uint32_t unique_id, uint32_t state) { return PX_SetDeviceState(unique_id, state); }

}  // namespace px::program
