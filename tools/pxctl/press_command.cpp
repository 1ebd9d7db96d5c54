/*
 * Handles `pxctl press DEVICE BUTTON`: it checks the arguments, starts the library with a callback
 * that prints only vendor reports and triggers, presses the button, and frees the library. The
 * press is retried while the library answers 0, until a deadline. The exit status is 0 when
 * pressed, 1 when not, 2 when malformed and -1 for another command.
 */
#include "press_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "host_events.h"
#include "pxlib.h"
#include "pxlib_virtual.h"

namespace {

constexpr int kMalformed = 2;
constexpr int kPressed = 1;
constexpr int kNotYet = 0;
constexpr int kButtons = 16;
constexpr auto kWindowWait = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(50);

void PrintPressEvent(HostEvent event) {
  if (event.kind == PX_EVENT_VENDOR_REPORT || event.kind == PX_EVENT_TRIGGER) PrintHostEvent(event);
}

}  // namespace

bool ParseVirtualButton(const char* text, int* button) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  // end == text rejects empty or non-numeric text, *end != 0 rejects trailing text such as "3x",
  // and "17" fails the range; on false *button is left untouched.
  if (end == text || *end != 0 || number < 1 || number > kButtons) return false;
  *button = static_cast<int>(number);
  return true;
}

bool PressVirtualButton(const char* device, int button) {
  const auto give_up = std::chrono::steady_clock::now() + kWindowWait;
  int result = px_pressVirtualButton(device, button);
  // The deadline is fixed before the first call, so with 50 ms pauses there are at most about 200
  // retries, and any answer other than 0 ends the loop at once.
  while (result == kNotYet && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(kRetryPause);
    result = px_pressVirtualButton(device, button);
  }
  std::printf("press %s %d: %d\n", device, button, result);
  std::fflush(stdout);
  if (result == kPressed) return true;
  std::fprintf(stderr, "pxctl: no virtual device \"%s\" with button %d (PXLIB_VIRTUAL_DEVICES names them)\n", device,
               button);
  return false;
}

int RunPressCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "press") != 0) return -1;
  int button = 0;
  // The argument check comes before PX_InitLib, so a malformed call never starts the library.
  if (argc != 4 || !ParseVirtualButton(argv[3], &button)) return kMalformed;
  std::printf("library started: %d\n", PX_InitLib(PrintPressEvent, nullptr, 0));
  const bool pressed = PressVirtualButton(argv[2], button);
  PX_FreeLib();
  return pressed ? 0 : 1;
}
