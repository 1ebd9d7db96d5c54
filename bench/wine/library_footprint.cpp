// library_footprint: what an idle PXLIB.dll costs its host in the real Windows build:
// the process's threads and working set before PX_InitLib, after it, after the windows
// made on first use have come (a notice, the adjustment panel, the ring menu, the
// translator popup), and after PX_FreeLib. Under Wine every thread costs about 1 MB of
// working set whatever its stack reserve, so the idle library starts only the threads
// it needs at once.
//
//   scripts/wine-run.sh build/windows/bin/library_footprint.exe
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>

#include "pxlib.h"

namespace {

int Threads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
  }
  CloseHandle(snapshot);
  return count;
}

void Report(const char* moment) {
  Sleep(500);  // threads that end or settle
  PROCESS_MEMORY_COUNTERS memory{};
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  std::printf("%-34s threads %3d  working set %6.1f MB\n", moment, Threads(), memory.WorkingSetSize / 1048576.0);
}

}  // namespace

int main() {
  Report("before PX_InitLib");
  if (PX_InitLib(nullptr, nullptr, 0) != 1) return 1;
  Report("idle after PX_InitLib");
  px_notifyMessage(L"footprint", 100, -1, -1);
  const uint8_t panel[1] = {0};
  PX_ExecuteAction(27, panel, 1, 1, nullptr);
  const uint8_t ring[2] = {1, 0};
  PX_ExecuteAction(34, ring, 2, 1, nullptr);
  px_checkFunctionClose();
  px_translatorMessage(L"footprint", 0, 0, 0);
  Report("after the windows of first use");
  PX_FreeLib();
  Report("after PX_FreeLib");
  return 0;
}
