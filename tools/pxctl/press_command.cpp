#include "press_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "pxlib.h"

namespace {

constexpr int kMalformed = 2;
constexpr int kPressed = 1;
constexpr int kNotYet = 0;
constexpr auto kWindowWait = std::chrono::seconds(10);
constexpr auto kRetryPause = std::chrono::milliseconds(50);

void PrintPressEvent(HostEvent event) {
  if (event.kind != PX_EVENT_VENDOR_REPORT) {
    if (event.kind == PX_EVENT_TRIGGER) {
      const auto* block = reinterpret_cast<const PX_TRIGGER_EVENT_BLOCK*>(event.data);
      std::printf("trigger %u to the host: %s\n", block->trigger_id, block->pressed ? "press" : "release");
      std::fflush(stdout);
    }
    return;
  }
  const auto* packet = reinterpret_cast<const PX_VENDOR_REPORT*>(event.data);
  std::printf("vendor report %u, %u bytes:", packet->report_id, packet->payload_length);
  for (int i = 0; i < packet->payload_length && i < 16; ++i) std::printf(" %02x", packet->payload[i]);
  std::printf("%s (device %u)\n", packet->payload_length > 16 ? " ..." : "", packet->device.unique_id);
  std::fflush(stdout);
}

}  // namespace

int PressVirtualButton(const char* device, const char* button) {
  char* end = nullptr;
  const long number = std::strtol(button, &end, 10);
  if (end == button || *end != 0 || number < 1 || number > 16) return kMalformed;
  const auto give_up = std::chrono::steady_clock::now() + kWindowWait;
  int result = px_pressVirtualButton(device, static_cast<int>(number));
  while (result == kNotYet && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(kRetryPause);
    result = px_pressVirtualButton(device, static_cast<int>(number));
  }
  std::printf("press %s %ld: %d\n", device, number, result);
  std::fflush(stdout);
  return result;
}

int RunPressCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "press") != 0) return -1;
  if (argc != 4) return kMalformed;
  std::printf("library started: %d\n", PX_InitLib(PrintPressEvent, nullptr, 0));
  const int result = PressVirtualButton(argv[2], argv[3]);
  PX_FreeLib();
  if (result == kMalformed) return kMalformed;
  if (result != kPressed) {
    std::fprintf(stderr, "pxctl: no virtual device \"%s\" with button %s (PXLIB_VIRTUAL_DEVICES names them)\n",
                 argv[2], argv[3]);
    return 1;
  }
  return 0;
}
