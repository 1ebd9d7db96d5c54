// Whether a key is held down now, by the system's input state (not by the messages a
// thread has seen): key sequences that must not mix with what the user holds read it.
#pragma once

#include <cstdint>

namespace px::os {

bool KeyHeld(uint16_t vk);

}  // namespace px::os
