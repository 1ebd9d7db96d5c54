// The native build's HID port: the virtual bus alone.
#include "os/sim/sim_hid.h"

namespace px::os {

HidPort& Hid() { return sim::HidBus(); }

}  // namespace px::os
