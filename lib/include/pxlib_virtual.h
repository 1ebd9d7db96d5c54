// The virtual devices' side of the exported interface: for trying the product and
// testing hosts without the hardware. Include it beside pxlib.h.
#pragma once

#include "pxlib.h"

#ifdef __cplusplus
extern "C" {
#endif

// Presses and releases button `button` (1 to 16) of the virtual device attached under
// `device`, one of the names PXLIB_VIRTUAL_DEVICES takes ("loyal", "ait", ...): the
// device sends its vendor reports to the raw-input window. 1 when both were handled,
// 0 when no such device is attached or no raw-input window runs, 256 when the device
// reports no vendor buttons or the button is out of range.
PXLIB_API int px_pressVirtualButton(const char* device, int button);

#ifdef __cplusplus
}
#endif
