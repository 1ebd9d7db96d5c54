/*
 * Implements LibraryPort by forwarding each call to the matching PXLIB export. Arguments go
 * straight through and results come straight back, so the interface can be replaced in tests
 * without changing the callers.
 */
#include "program/library_port.h"

namespace px::program {

void PxLibrary::SetCutCursor(unsigned cut_cursor, const unsigned* pen_cursors) {
  // Two of PX_SetCutCursor's parameters are passed as null; only the cut cursor and the pen cursor
  // list are given.
  PX_SetCutCursor(cut_cursor, nullptr, pen_cursors, nullptr);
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
