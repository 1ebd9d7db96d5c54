// The action path in the real Windows build (run it under Wine or on Windows): each
// action's press and release through PX_ExecuteAction against the same input records
// sent with bare SendInput calls plus the same waits, measured in one run, in
// alternating rounds. Prints the median time of each and their ratio. The library runs
// as a host starts it, so the foreground tracking thread keeps the keyboard layout that
// key lists take their scan codes from.
//
//   action_ratio [--rounds N]
//
// It injects clicks and keys into the desktop it runs on.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "os/win32/win32_platform.h"
#include "pxlib.h"
#include "ratio_timing.h"

namespace {

using px::bench::Median;
using px::bench::NowUs;

constexpr ULONG_PTR kMarker = 12180305;  // the library's own-input marker
constexpr uint32_t kKeyWaitMs = 2;       // the wait after a key-list press

struct Edge {
  uint8_t list[256];
  int pressed;
};

// One action: its two edges through the library, and the same work done bare: the
// records the library injects, one SendInput call each, and the waits between them.
struct Case {
  const char* name;
  uint8_t code;
  Edge press;
  Edge release;
  std::vector<INPUT> press_records;
  bool press_waits;
  std::vector<INPUT> release_records;
};

INPUT Key(WORD vk, bool down) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  input.ki.dwExtraInfo = kMarker;
  return input;
}

INPUT LeftButton(bool down) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  input.mi.dwExtraInfo = kMarker;
  return input;
}

Edge MakeEdge(std::initializer_list<uint8_t> bytes, int pressed) {
  Edge edge = {};
  std::copy(bytes.begin(), bytes.end(), edge.list);
  edge.pressed = pressed;
  return edge;
}

std::vector<Case> Cases() {
  return {
      {"code 1, left click", 1, MakeEdge({1, 1}, 1), MakeEdge({0, 1}, 0), {LeftButton(true)}, false,
       {LeftButton(false)}},
      {"code 2, Ctrl+A", 2, MakeEdge({1, VK_CONTROL, 'A'}, 1), MakeEdge({0, 'A', VK_CONTROL}, 0),
       {Key(VK_CONTROL, true), Key('A', true)}, true, {Key('A', false), Key(VK_CONTROL, false)}},
      {"code 21, Ctrl+Shift+S", 21, MakeEdge({0, VK_CONTROL, VK_SHIFT, 'S'}, 1), MakeEdge({}, 0),
       {Key(VK_CONTROL, true), Key(VK_SHIFT, true), Key('S', true), Key('S', false), Key(VK_SHIFT, false),
        Key(VK_CONTROL, false)},
       false, {}},
  };
}

double TimeAction(const Case& c) {
  const double start = NowUs();
  PX_ExecuteAction(c.code, c.press.list, 256, c.press.pressed, nullptr);
  PX_ExecuteAction(c.code, c.release.list, 256, c.release.pressed, nullptr);
  return NowUs() - start;
}

void SendEach(const std::vector<INPUT>& records) {
  for (const INPUT& record : records) SendInput(1, const_cast<INPUT*>(&record), sizeof(INPUT));
}

double TimeBare(const Case& c, px::os::win32::WinClock& clock) {
  const double start = NowUs();
  SendEach(c.press_records);
  if (c.press_waits) clock.SleepMs(kKeyWaitMs);
  SendEach(c.release_records);
  return NowUs() - start;
}

int RoundsFrom(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) return std::atoi(argv[2]);
  return argc == 1 ? 200 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = RoundsFrom(argc, argv);
  if (rounds <= 0) {
    std::fprintf(stderr, "usage: action_ratio [--rounds N]\n");
    return 2;
  }
  PX_InitLib(nullptr, nullptr, 0);  // as a host does: the worker runs, this thread holds no COM
  px::os::win32::WinClock clock;
  std::printf("%d alternating rounds, medians per press and release\n", rounds);
  for (const Case& c : Cases()) {
    std::vector<double> action;
    std::vector<double> bare;
    TimeAction(c);  // first use: pages and caches
    TimeBare(c, clock);
    for (int i = 0; i < rounds; ++i) {
      action.push_back(TimeAction(c));
      bare.push_back(TimeBare(c, clock));
    }
    const double action_us = Median(action);
    const double bare_us = Median(bare);
    std::printf("%-24s action %9.1f us   bare %9.1f us   ratio %.3f\n", c.name, action_us, bare_us,
                action_us / bare_us);
  }
  PX_FreeLib();
  return 0;
}
