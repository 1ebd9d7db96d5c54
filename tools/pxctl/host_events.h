// How pxctl shows what the library hands to its host callback, one line per event.
#pragma once

#include "pxlib.h"

// Prints one host event: device events (0 to 7), vendor reports (8), mouse-hook
// messages (11), triggers handed to the host (12) and keys (13) decoded, other kinds
// as their data words. Event 4 also ends WaitForEnumeration.
void PrintHostEvent(HostEvent event);

// Waits until PrintHostEvent has seen the end of an enumeration; false when `seconds`
// pass first.
bool WaitForEnumeration(int seconds);

// The name of a device family code of PX_ITEM_DEF::type ("?" for an unknown one).
const char* FamilyName(int type);
