// Bringing the library up for the main dialog and taking it down again, in the order
// the library and the settings files depend on.
#pragma once

#include <vector>

#include "config/model_description.h"
#include "program/library_port.h"

namespace px::program {

// PX_SetHinst, PX_InitLib with the filter table (config::ModelFilterTable), PX_SetAppHWND. Returns PX_InitLib's answer.
int StartLibrary(LibraryPort& library, PX_HINSTANCE instance, PX_HOST_CALLBACK callback,
                 const std::vector<PX_MODEL_FILTER>& filter, PX_HWND window);

// Every listed device gets its button mask and state cleared, then PX_FreeLib.
void FreeLibrary(LibraryPort& library);

// The devices the library lists now. Records that vanished while they were read (a
// zero-filled record) are left out.
std::vector<PX_ITEM_DEF> ListDevices(LibraryPort& library);

// The same for the logical records, which model detection looks through: a mouse paired
// behind a receiver is found as itself.
std::vector<PX_ITEM_DEF> ListLogicalDevices(LibraryPort& library);

}  // namespace px::program
