// The low-level mouse and keyboard hook procedures.
#pragma once

#include "os/platform.h"

namespace px::input {

// 0 passes the message on; non-zero swallows it (the value the hook returns).
intptr_t MouseHookProcedure(const os::MouseHookMessage& message);
intptr_t KeyHookProcedure(const os::KeyHookMessage& message);

}  // namespace px::input
