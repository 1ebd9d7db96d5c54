// pxctl: a small host of PXLIB that uses nothing but the library's exports. It starts
// the library, prints host events as they arrive and runs actions.
//
//   pxctl action CODE [BYTE...] [--release BYTE...] [--url TEXT]
//   pxctl devices
//   pxctl translate TEXT [--to en|ja|zh-TW|zh-CN]
//   pxctl summary TEXT
//   pxctl dpi|interval|pair|unpair|pc-index|led|eeprom|upgrade ...  (device_commands.h)
//   pxctl press DEVICE BUTTON  (press_command.h)
//
// `action` runs the press edge with the given bytes and then the release edge, whose
// list is the press list with its first byte cleared unless --release gives one.
// `devices` waits for the library's first enumeration of the HID devices (its raw-input
// thread runs it), prints the device events as they come and then every physical and
// logical record as a table.
// `translate` and `summary` print the web services' answer; the services are the ones
// the library's settings name (see README).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "device_commands.h"
#include "press_command.h"
#include "pxlib.h"

namespace {

constexpr int kListLength = 256;

void PrintHostEvent(HostEvent event) {
  std::printf("host event %d data=0x%llx data2=0x%llx data3=0x%llx\n", event.kind,
              static_cast<unsigned long long>(event.data), static_cast<unsigned long long>(event.data2),
              static_cast<unsigned long long>(event.data3));
  std::fflush(stdout);
}

int Usage() {
  std::fprintf(stderr,
               "usage: pxctl action CODE [BYTE...] [--release BYTE...] [--url TEXT]\n"
               "       pxctl devices\n"
               "       pxctl translate TEXT [--to en|ja|zh-TW|zh-CN]\n"
               "       pxctl summary TEXT\n"
               "       pxctl press DEVICE BUTTON   (a virtual device's name, a button 1 to 16)\n"
               "%s"
               "  CODE and BYTE are numbers from 0 to 255 (decimal, or hexadecimal after 0x)\n",
               kDeviceUsage);
  return 2;
}

// ---------------------------------------------------------------------------
// devices

const char* FamilyName(int type) {
  switch (type) {
    case 1: return "AIT";
    case 2: case 11: case 12: case 13: return "PAR2801";
    case 3: return "gaming ARM";
    case 4: return "gaming 8-bit";
    case 5: return "gaming G4";
    case 6: return "report-7";
    case 7: return "Mosart";
    case 8: return "Muchip";
    case 9: return "Nordic";
    case 10: return "signature-33";
    case 14: case 15: return "PAR2403 RX";
    case 16: return "PAR2403 mouse";
    case 17: return "loyal";
    case 250: return "keyboard";
    case 254: return "mouse";
    default: return "?";
  }
}

// UTF-16 to UTF-8, up to the terminator or `limit` units.
std::string Utf8(const PX_CHAR* text, size_t limit) {
  std::string out;
  for (size_t i = 0; i < limit && text[i] != 0; ++i) {
    uint32_t code = static_cast<uint16_t>(text[i]);
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < limit && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint16_t>(text[++i]) - 0xDC00);
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

template <size_t N>
std::string Utf8(const PX_CHAR (&field)[N]) {
  return Utf8(field, N);
}

struct EnumerationWait {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
} g_enumeration;

void PrintDeviceEvent(HostEvent event) {
  static const char* const kKinds[] = {"device added",    "logical device added", "device removed",
                                       "logical device removed", "enumeration done", "firmware",
                                       "device changed",  "logical device changed"};
  if (event.kind == PX_EVENT_ENUMERATION_DONE) {
    std::printf("event 4 (enumeration done): %d devices\n", *reinterpret_cast<const int*>(event.data));
    std::fflush(stdout);
    std::lock_guard<std::mutex> hold(g_enumeration.lock);
    g_enumeration.finished = true;
    g_enumeration.done.notify_all();
    return;
  }
  if (event.kind < 0 || event.kind > 7 || event.kind == 5) return PrintHostEvent(event);
  const auto* record = reinterpret_cast<const PX_ITEM_DEF*>(event.data);
  std::printf("event %d (%s): id %u, %s, \"%s\"\n", event.kind, kKinds[event.kind], record->unique_id,
              FamilyName(record->type), Utf8(record->name).c_str());
  std::fflush(stdout);
}

void PrintRecord(const char* list, const PX_ITEM_DEF& r) {
  int paired = 0;
  for (int slot = 1; slot < 6; ++slot) paired += r.slots[slot].bytes[0] != 0;
  std::printf("%-8s %5u %3d %-14s %04X:%04X %3u %3u %3u %2u %5d  %-24s %-24s %s\n", list, r.unique_id, r.type,
              FamilyName(r.type), r.usb_vid, r.usb_pid, r.vid, r.pid, r.model_id, r.tx_index, paired,
              Utf8(r.name).c_str(), Utf8(r.product).c_str(), Utf8(r.path).c_str());
}

int RunDevices() {
  const int started = PX_InitLib(PrintDeviceEvent, nullptr, 0);
  std::printf("library started: %d\n", started);
  {
    std::unique_lock<std::mutex> hold(g_enumeration.lock);
    if (!g_enumeration.done.wait_for(hold, std::chrono::seconds(30), [] { return g_enumeration.finished; })) {
      std::fprintf(stderr, "pxctl: the enumeration did not finish within 30 s\n");
      return 1;
    }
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

// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::vector<PX_CHAR> Utf16(const std::string& text) {
  std::vector<PX_CHAR> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<PX_CHAR>(0xD800 + (code >> 10)));
      out.push_back(static_cast<PX_CHAR>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<PX_CHAR>(code));
    }
    i += extra + 1;
  }
  out.push_back(0);
  return out;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(const PX_CHAR* text) {
  std::string out;
  for (const PX_CHAR* c = text; *c != 0; ++c) {
    uint32_t code = static_cast<uint16_t>(*c);
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    const bool low_next = high && c[1] >= 0xDC00 && c[1] <= 0xDFFF;
    if (low_next) code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint16_t>(*++c) - 0xDC00);
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      out += {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    }
  }
  return out;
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
  const std::vector<PX_CHAR> url = Utf16(request.url);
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
  const int press_result = RunPressCommand(argc, argv);
  if (press_result == 2) return Usage();
  if (press_result >= 0) return press_result;
  const int device_result = RunDeviceCommand(argc, argv);
  if (device_result == 2) return Usage();
  if (device_result >= 0) return device_result;
  if (argc < 2 || std::strcmp(argv[1], "action") != 0) return Usage();
  ActionRequest request;
  if (!ParseAction(argc, argv, &request)) return Usage();
  const int started = PX_InitLib(PrintHostEvent, nullptr, 0);
  std::printf("library started: %d, Windows 11: %s\n", started, isWin11() ? "yes" : "no");
  const int result = RunAction(request);
  PX_FreeLib();
  return result;
}
