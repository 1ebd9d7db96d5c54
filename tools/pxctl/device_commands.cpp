#include "device_commands.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pxlib.h"
#include "texts.h"

const char kDeviceUsage[] =
    "       pxctl dpi ID A B | interval ID MS | pair ID [SECONDS] | unpair ID\n"
    "       pxctl pc-index ID [INDEX] | led ID A B\n"
    "       pxctl eeprom read ID ADDRESS LENGTH | eeprom write ID ADDRESS BYTE...\n"
    "       pxctl upgrade ID FILE\n";

namespace {

constexpr int kBarWidth = 40;
constexpr int kMaxEepromBytes = 16 * 1024;

struct Waits {
  std::mutex lock;
  std::condition_variable changed;
  bool enumerated = false;
  bool upgraded = false;
  uint32_t status = 0;
} g_waits;

void DrawProgress(const PX_UPGRADE_PROGRESS& progress) {
  const int filled = static_cast<int>(progress.percent * kBarWidth / 100.0f);
  std::printf("\r[%s%s] %5.1f%%", std::string(filled, '#').c_str(), std::string(kBarWidth - filled, '.').c_str(),
              progress.percent);
  std::fflush(stdout);
}

void OnHostEvent(HostEvent event) {
  if (event.kind == PX_EVENT_FIRMWARE_PROGRESS) {
    const auto& progress = *reinterpret_cast<const PX_UPGRADE_PROGRESS*>(event.data);
    DrawProgress(progress);
    if (progress.phase != PX_UPGRADE_FINISHED) return;
    std::printf("\n");
    std::lock_guard<std::mutex> hold(g_waits.lock);
    g_waits.upgraded = true;
    g_waits.status = progress.status;
    g_waits.changed.notify_all();
  } else if (event.kind == PX_EVENT_ENUMERATION_DONE) {
    std::lock_guard<std::mutex> hold(g_waits.lock);
    g_waits.enumerated = true;
    g_waits.changed.notify_all();
  }
}

template <class Done>
bool WaitFor(Done done, int seconds) {
  std::unique_lock<std::mutex> hold(g_waits.lock);
  return g_waits.changed.wait_for(hold, std::chrono::seconds(seconds), done);
}

bool ParseNumber(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 0);
  if (end == text || *end != 0 || number < low || number > high) return false;
  *value = number;
  return true;
}

// Numbers from argv[first] on; false when one is malformed or out of range.
bool ParseNumbers(int argc, char** argv, int first, long low, long high, std::vector<long>* values) {
  for (int i = first; i < argc; ++i) {
    long value = 0;
    if (!ParseNumber(argv[i], low, high, &value)) return false;
    values->push_back(value);
  }
  return true;
}

int Report(const char* call, int result) {
  std::printf("%s: %d\n", call, result);
  return result == 1 ? 0 : 1;
}

int ReadEeprom(uint32_t id, long address, long length) {
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  const int result = PX_ReadEEPROM(id, static_cast<uint32_t>(address), bytes.data(), static_cast<uint32_t>(length));
  if (result == 1) {
    for (long i = 0; i < length; ++i) std::printf("%02X%s", bytes[i], (i % 16 == 15 || i + 1 == length) ? "\n" : " ");
  }
  return Report("PX_ReadEEPROM", result);
}

int Upgrade(uint32_t id, const char* file) {
  if (PX_UpgradeFirmware(id, Utf16(file).data(), 0, 0) != 1) return Report("PX_UpgradeFirmware", 0);
  if (!WaitFor([] { return g_waits.upgraded; }, 3600)) {
    std::fprintf(stderr, "pxctl: the upgrade did not end within an hour\n");
    return 1;
  }
  const uint32_t status = g_waits.status;
  const bool written = (status & (PX_UPGRADE_REFUSED | PX_UPGRADE_WRITE_FAILED)) == 0;
  const char* outcome = (status & PX_UPGRADE_REFUSED) ? "refused" : written ? "written" : "writing failed";
  std::printf("upgrade ended: %s (status %u)\n", outcome, status);
  return written ? 0 : 1;
}

// The command on a listed device; 2 for a malformed command line.
int Run(const std::string& command, uint32_t id, int argc, char** argv) {
  std::vector<long> n;
  if (command == "dpi" && argc == 5 && ParseNumbers(argc, argv, 3, 0, 255, &n)) {
    return Report("PX_SetTempDPI", PX_SetTempDPI(id, static_cast<uint8_t>(n[0]), static_cast<uint8_t>(n[1])));
  }
  if (command == "interval" && argc == 4) {
    return Report("PX_SetReportInterval", PX_SetReportInterval(id, std::strtof(argv[3], nullptr)));
  }
  if (command == "pair" && argc <= 4 && ParseNumbers(argc, argv, 3, 0, 255, &n)) {
    return Report("PX_StartPairing", PX_StartPairing(id, static_cast<uint8_t>(n.empty() ? 0 : n[0]), 0));
  }
  if (command == "unpair" && argc == 3) return Report("PX_RemoveTx", PX_RemoveTx(id));
  if (command == "pc-index" && argc == 3) {
    uint8_t index = 0;
    const int result = PX_GetPCIndex(id, &index);
    if (result == 1) std::printf("PC index: %u\n", index);
    return Report("PX_GetPCIndex", result);
  }
  if (command == "pc-index" && argc == 4 && ParseNumbers(argc, argv, 3, 0, 255, &n)) {
    return Report("PX_SetPCIndex", PX_SetPCIndex(id, static_cast<uint32_t>(n[0])));
  }
  if (command == "led" && argc == 5 && ParseNumbers(argc, argv, 3, 0, 0xFFFF, &n)) {
    return Report("PX_LedFlashOn", PX_LedFlashOn(id, static_cast<uint32_t>(n[0]), static_cast<uint32_t>(n[1])));
  }
  if (command == "upgrade" && argc == 4) return Upgrade(id, argv[3]);
  return 2;
}

int RunEeprom(int argc, char** argv, uint32_t id) {
  const std::string action = argv[2];
  std::vector<long> n;
  if (action == "read" && argc == 6 && ParseNumbers(argc, argv, 4, 0, 0x7FFFFFFF, &n) && n[1] <= kMaxEepromBytes) {
    return ReadEeprom(id, n[0], n[1]);
  }
  long address = 0;
  if (action != "write" || argc < 6 || !ParseNumber(argv[4], 0, 0x7FFFFFFF, &address) ||
      !ParseNumbers(argc, argv, 5, 0, 255, &n)) {
    return 2;
  }
  const std::vector<uint8_t> bytes(n.begin(), n.end());
  return Report("PX_WriteEEPROM",
                PX_WriteEEPROM(id, static_cast<uint32_t>(address), bytes.data(), static_cast<uint32_t>(bytes.size())));
}

}  // namespace

int RunDeviceCommand(int argc, char** argv) {
  static const char* const kCommands[] = {"dpi", "interval", "pair", "unpair", "pc-index", "led", "eeprom", "upgrade"};
  if (argc < 2) return -1;
  const std::string command = argv[1];
  bool known = false;
  for (const char* name : kCommands) known = known || command == name;
  if (!known) return -1;
  const bool eeprom = command == "eeprom";
  long id = 0;
  if (argc < (eeprom ? 4 : 3) || !ParseNumber(argv[eeprom ? 3 : 2], 1, 0x7FFFFFFF, &id)) return 2;

  PX_InitLib(OnHostEvent, nullptr, 0);  // its raw-input thread runs the first enumeration
  int result = 1;
  if (!WaitFor([] { return g_waits.enumerated; }, 30)) {
    std::fprintf(stderr, "pxctl: the enumeration did not finish within 30 s\n");
  } else if (PX_GetDeviceInfoByUinqueID(static_cast<uint32_t>(id)).unique_id == 0) {
    std::fprintf(stderr, "pxctl: no device with identifier %ld (see pxctl devices)\n", id);
  } else {
    result = eeprom ? RunEeprom(argc, argv, static_cast<uint32_t>(id))
                    : Run(command, static_cast<uint32_t>(id), argc, argv);
  }
  PX_FreeLib();
  return result;
}
