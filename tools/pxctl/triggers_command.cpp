#include "triggers_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hook_watch.h"
#include "host_events.h"
#include "press_command.h"
#include "pxlib.h"
#include "texts.h"
#include "trigger_file.h"

const char kTriggersUsage[] = "       pxctl triggers FILE [--press DEVICE BUTTON]... [--for SECONDS]\n";

namespace {

using px::config::BUTTON_SETTING_DEF;

constexpr int kMalformed = 2;
constexpr int kEnumerationSeconds = 30;
constexpr long kMaxSeconds = 24 * 60 * 60;
constexpr auto kPressPause = std::chrono::milliseconds(300);  // lets one press's output come before the next
constexpr auto kEndCheck = std::chrono::milliseconds(50);

struct Press {
  const char* device;
  int button;
};

struct Options {
  const char* file = nullptr;
  std::vector<Press> presses;
  long seconds = -1;  // -1: until the standard input ends
};

volatile std::sig_atomic_t g_interrupted = 0;
std::atomic<bool> g_input_ended{false};

void OnInterrupt(int) { g_interrupted = 1; }

bool ParseOptions(int argc, char** argv, Options* options) {
  if (argc < 3) return false;
  options->file = argv[2];
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--press") == 0 && i + 2 < argc) {
      Press press{argv[i + 1], 0};
      if (!ParseVirtualButton(argv[i + 2], &press.button)) return false;
      options->presses.push_back(press);
      i += 2;
    } else if (std::strcmp(argv[i], "--for") == 0 && i + 1 < argc) {
      char* end = nullptr;
      options->seconds = std::strtol(argv[++i], &end, 10);
      if (end == argv[i] || *end != 0 || options->seconds < 0 || options->seconds > kMaxSeconds) return false;
    } else {
      return false;
    }
  }
  return true;
}

// A parameter list as the settings file writes it: up to its last non-zero byte.
std::string ByteText(const uint8_t* bytes, size_t count) {
  std::string text;
  for (const px::config::Json& byte : px::config::ByteList(bytes, count)) {
    text += (text.empty() ? "" : " ") + byte.get<std::string>();
  }
  return text;
}

// What the trigger listens to: button bits, a tilt, a pair of report numbers.
std::string ButtonText(const PX_TRIGGER_DEF& t) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (t.hid_button != 0) add("hid button " + px::config::Hex2(t.hid_button));
  if (t.mouse_button != 0) add("mouse button " + px::config::Hex2(t.mouse_button));
  if (t.tilt_mask != 0) add("tilt " + std::to_string(t.tilt_mask));
  if (t.hid_num_down != 0) add("report numbers " + std::to_string(t.hid_num_down) + "/" + std::to_string(t.hid_num_up));
  return text;
}

void PrintTrigger(const BUTTON_SETTING_DEF& record) {
  const PX_TRIGGER_DEF& t = record.trigger;
  const PX_FUNCTION_DEF& f = t.function;
  const std::string url = FieldUtf8(f.url);
  std::printf("trigger %u \"%s\": model %u, usb %04x:%04x, %s -> code %u, press %s, release %s%s%s%s\n",
              t.trigger_id, FieldUtf8(record.name).c_str(), t.model_id, t.usb_vid, t.usb_pid, ButtonText(t).c_str(),
              f.type, ByteText(f.press, sizeof(f.press)).c_str(), ByteText(f.release, sizeof(f.release)).c_str(),
              url.empty() ? "" : ", url \"", url.c_str(), url.empty() ? "" : "\"");
  std::fflush(stdout);
}

// Presses the buttons in order once the library's first enumeration has listed the
// devices (a report is matched with a trigger through its sender's record).
bool PressAll(const std::vector<Press>& presses) {
  if (presses.empty()) return true;
  if (!WaitForEnumeration(kEnumerationSeconds)) {
    std::fprintf(stderr, "pxctl: the enumeration did not finish within %d s\n", kEnumerationSeconds);
    return false;
  }
  for (const Press& press : presses) {
    if (!PressVirtualButton(press.device, press.button)) return false;
    std::this_thread::sleep_for(kPressPause);
  }
  return true;
}

// Reads the standard input to its end on a thread that is left behind, blocked, when
// the run ends another way. The descriptor is read directly: a thread blocked inside
// the C library's stream functions would hold the stream's lock at exit.
void WatchInputEnd() {
  std::thread([] {
    char buffer[256];
    while (read(0, buffer, sizeof(buffer)) > 0) {
    }
    g_input_ended = true;
  }).detach();
}

const char* WaitForEnd(long seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  if (seconds < 0) WatchInputEnd();
  for (;;) {
    if (g_interrupted != 0) return "interrupted";
    if (g_input_ended) return "the input ended";
    if (seconds >= 0 && std::chrono::steady_clock::now() >= deadline) return "the time is up";
    std::this_thread::sleep_for(kEndCheck);
  }
}

}  // namespace

int RunTriggersCommand(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "triggers") != 0) return -1;
  Options options;
  if (!ParseOptions(argc, argv, &options)) return kMalformed;
  std::vector<BUTTON_SETTING_DEF> records;
  std::string error;
  if (!ReadTriggerFile(options.file, &records, &error)) {
    std::fprintf(stderr, "pxctl: %s\n", error.c_str());
    return 1;
  }
  // The table is the library's from its loading on; set first, the triggers are listed
  // before the library's threads start printing.
  for (const BUTTON_SETTING_DEF& record : records) {
    PX_SetTriggerEvent(record.trigger);
    PrintTrigger(record);
  }
  std::signal(SIGINT, OnInterrupt);
  std::printf("library started: %d\n", PX_InitLib(PrintHostEvent, nullptr, 0));
  int result = 1;
  {
    HookWatch watch;  // set after the library's hooks, so it is called before them
    if (PressAll(options.presses)) {
      if (options.seconds < 0) {
        std::printf("watching until the input ends or Ctrl+C\n");
      } else {
        std::printf("watching for %ld s\n", options.seconds);
      }
      std::fflush(stdout);
      std::printf("stopped: %s\n", WaitForEnd(options.seconds));
      result = 0;
    }
  }
  PX_FreeLib();
  return result;
}
