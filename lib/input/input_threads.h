// The input threads of the library: started by PX_InitLib, stopped and joined by
// PX_Stop and PX_FreeLib.
#pragma once

namespace px::input {

void StartInputThreads();
// Ends every input thread and waits for it; their hooks are removed on the way out.
void StopInputThreads();

}  // namespace px::input
