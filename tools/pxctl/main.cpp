// pxctl: a small host of PXLIB that uses nothing but the library's exports. It starts
// the library, prints host events as they arrive and runs actions.
//
//   pxctl action CODE [BYTE...] [--release BYTE...] [--url TEXT]
//   pxctl devices
//   pxctl translate TEXT [--to en|ja|zh-TW|zh-CN]
//   pxctl summary TEXT
//   pxctl dpi|interval|pair|unpair|pc-index|led|eeprom|upgrade ...  (device_commands.h)
//   pxctl press DEVICE BUTTON  (press_command.h)
//   pxctl triggers FILE [--press DEVICE BUTTON]... [--for SECONDS]  (triggers_command.h)
//
// `action` runs the press edge with the given bytes and then the release edge, whose
// list is the press list with its first byte cleared unless --release gives one.
// `devices` waits for the library's first enumeration of the HID devices (its raw-input
// thread runs it), prints the device events as they come and then every physical and
// logical record as a table.
// `translate` and `summary` print the web services' answer; the services are the ones
// the library's settings name (see README).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "device_commands.h"
#include "host_events.h"
#include "press_command.h"
#include "pxlib.h"
#include "texts.h"
#include "triggers_command.h"

namespace {

constexpr int kListLength = 256;
constexpr int kEnumerationSeconds = 30;

int Usage() {
  std::fprintf(stderr,
               "usage: pxctl action CODE [BYTE...] [--release BYTE...] [--url TEXT]\n"
               "       pxctl devices\n"
               "       pxctl translate TEXT [--to en|ja|zh-TW|zh-CN]\n"
               "       pxctl summary TEXT\n"
               "       pxctl press DEVICE BUTTON   (a virtual device's name, a button 1 to 16)\n"
               "%s%s"
               "  CODE and BYTE are numbers from 0 to 255 (decimal, or hexadecimal after 0x)\n",
               kTriggersUsage, kDeviceUsage);
  return 2;
}

// ---------------------------------------------------------------------------
// devices

void PrintRecord(const char* list, const PX_ITEM_DEF& r) {
  int paired = 0;
  for (int slot = 1; slot < 6; ++slot) paired += r.slots[slot].bytes[0] != 0;
  std::printf("%-8s %5u %3d %-14s %04X:%04X %3u %3u %3u %2u %5d  %-24s %-24s %s\n", list, r.unique_id, r.type,
              FamilyName(r.type), r.usb_vid, r.usb_pid, r.vid, r.pid, r.model_id, r.tx_index, paired,
              FieldUtf8(r.name).c_str(), FieldUtf8(r.product).c_str(), FieldUtf8(r.path).c_str());
}

int RunDevices() {
  const int started = PX_InitLib(PrintHostEvent, nullptr, 0);
  std::printf("library started: %d\n", started);
  if (!WaitForEnumeration(kEnumerationSeconds)) {
    std::fprintf(stderr, "pxctl: the enumeration did not finish within %d s\n", kEnumerationSeconds);
    return 1;
  }
  std::printf("\n%-8s %5s %3s %-14s %-9s %3s %3s %3s %2s %5s  %-24s %-24s %s\n", "list", "id", "fam", "family",
              "usb", "vid", "pid", "mdl", "tx", "slots", "name", "product", "path");
  for (int i = 0; i < PX_GetDeviceCount(); ++i) PrintRecord("physical", PX_GetDeviceInfoByIndex(i));
  for (int i = 0; i < PX_GetDeviceLogicCount(); ++i) PrintRecord("logical", PX_GetDeviceLogicInfoByIndex(i));
  std::printf("%d physical, %d logical devices\n", PX_GetDeviceCount(), PX_GetDeviceLogicCount());
  PX_FreeLib();
  return 0;
}

bool ParseByte(const char* text, uint8_t* value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 0);
  if (end == text || *end != 0 || number < 0 || number > 255) return false;
  *value = static_cast<uint8_t>(number);
  return true;
}

// Prints a text answered by a web export and releases it.
int PrintAnswer(PX_CHAR* answer) {
  if (answer == nullptr) return 1;
  std::printf("%s\n", Utf8(answer).c_str());
  delete[] answer;
  return 0;
}

// pxctl translate TEXT [--to CODE]
int RunTranslate(int argc, char** argv) {
  static const char* const kCodes[] = {"en", "ja", "zh-TW", "zh-CN"};
  int language = argc == 3 ? 0 : -1;
  if (argc == 5 && std::strcmp(argv[3], "--to") == 0) {
    for (int i = 0; i < 4; ++i) {
      if (std::strcmp(argv[4], kCodes[i]) == 0) language = i;
    }
  }
  if (language < 0) return Usage();
  PX_SetTranslatorLanguage(language);
  return PrintAnswer(PX_Translator(Utf16(argv[2]).data(), "EN"));
}

struct ActionRequest {
  uint8_t code = 0;
  uint8_t press[kListLength] = {};
  uint8_t release[kListLength] = {};
  bool release_given = false;
  std::string url;
};

bool ParseAction(int argc, char** argv, ActionRequest* request) {
  if (argc < 3 || !ParseByte(argv[2], &request->code)) return false;
  uint8_t* list = request->press;
  int used = 0;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--url") == 0) {
      if (++i == argc) return false;
      request->url = argv[i];
    } else if (std::strcmp(argv[i], "--release") == 0) {
      list = request->release;
      used = 0;
      request->release_given = true;
    } else if (used == kListLength || !ParseByte(argv[i], &list[used++])) {
      return false;
    }
  }
  if (!request->release_given) {
    std::memcpy(request->release, request->press, kListLength);
    request->release[0] = 0;
  }
  return true;
}

int RunAction(const ActionRequest& request) {
  const Utf16 url(request.url);
  const int pressed = PX_ExecuteAction(request.code, request.press, kListLength, 1, url.data());
  const int released = PX_ExecuteAction(request.code, request.release, kListLength, 0, url.data());
  std::printf("action %u: press %d, release %d\n", request.code, pressed, released);
  return pressed == 1 && released == 1 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "devices") == 0) return RunDevices();
  if (argc >= 2 && std::strcmp(argv[1], "translate") == 0) return RunTranslate(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "summary") == 0) return PrintAnswer(PX_Summary(Utf16(argv[2]).data()));
  for (int (*command)(int, char**) : {RunPressCommand, RunTriggersCommand, RunDeviceCommand}) {
    const int result = command(argc, argv);
    if (result == 2) return Usage();
    if (result >= 0) return result;
  }
  if (argc < 2 || std::strcmp(argv[1], "action") != 0) return Usage();
  ActionRequest request;
  if (!ParseAction(argc, argv, &request)) return Usage();
  const int started = PX_InitLib(PrintHostEvent, nullptr, 0);
  std::printf("library started: %d, Windows 11: %s\n", started, isWin11() ? "yes" : "no");
  const int result = RunAction(request);
  PX_FreeLib();
  return result;
}
