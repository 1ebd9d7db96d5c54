// ring_timing: through PXLIB.dll on a screen, the time from code 34 to the ring's window
// on the screen (its first frame), once the catalogue was built by PX_SetMenuItems (timed
// too, with the programs of the prefix), and the frames of the opening until the ring
// stands at full size. Prints the medians of 15 openings.
//
//   PX_WINE_DISPLAY=screen1 scripts/wine-run.sh build/windows/bin/ring_timing.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pxlib.h"

namespace {

constexpr int kRuns = 15;

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

HWND Ring() { return static_cast<HWND>(px_libraryWindow(PX_WINDOW_RING_MENU)); }

// Waits (3 s at most) until the ring's window is shown or hidden.
bool WaitVisible(bool visible) {
  const ULONGLONG deadline = GetTickCount64() + 3000;
  while (GetTickCount64() < deadline) {
    if (Ring() != nullptr && (IsWindowVisible(Ring()) != FALSE) == visible) return true;
    Sleep(0);
  }
  return false;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  // The ring's window is made at its first show: the first run's time includes it.
  if (PX_InitLib(nullptr, nullptr, 0) != 1) {
    std::fprintf(stderr, "ring_timing: the library did not start\n");
    return 1;
  }
  PX_MENU_BUTTON_DATA items[10] = {};
  for (int i = 0; i < 10; ++i) {
    items[i].default_ring = i + 1;
    items[i].name[0] = static_cast<wchar_t>(L'A' + i);
  }
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  PX_SetMenuItems(items, 10);
  QueryPerformanceCounter(&end);
  std::printf("PX_SetMenuItems with the catalogue's build: %.1f ms\n", Milliseconds(start, end));
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
  std::vector<double> shown;
  for (int run = 0; run < kRuns; ++run) {
    const uint8_t show[2] = {1, 0};
    QueryPerformanceCounter(&start);
    PX_ExecuteAction(34, show, 2, 1, nullptr);
    if (!WaitVisible(true)) break;
    QueryPerformanceCounter(&end);
    shown.push_back(Milliseconds(start, end));
    Sleep(400);  // the opening
    px_checkFunctionClose();
    WaitVisible(false);
    Sleep(100);
  }
  PX_FreeLib();
  if (shown.size() != kRuns) {
    std::fprintf(stderr, "ring_timing: the ring did not show\n");
    return 1;
  }
  std::printf("code 34 to the ring's first frame on the screen (%dx%d): median %.1f ms, worst %.1f ms\n",
              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), Median(shown),
              *std::max_element(shown.begin(), shown.end()));
  return 0;
}
