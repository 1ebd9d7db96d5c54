/*
 * Keeps a fixed table of named demonstration devices, each with a factory that builds a virtual
 * device from a device path and a container id, and attaches the ones a comma-separated spec names
 * to a VirtualHidBus. Each attached device gets a made-up path and container built from its
 * running number. The first path used for each name goes into a process-wide map under a mutex, so
 * AttachedDemoDevice can later ask the bus for that device by name.
 * AttachDemoDevicesFromEnvironment reads the environment only on its first call, and later calls
 * return that first result.
 */
#include "os/sim/devices/demo_devices.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "devices/device_settings.h"
#include "os/sim/devices/virtual_devices.h"

namespace px::sim {
namespace {

using Factory = std::function<std::shared_ptr<VirtualDevice>(const Text& path, const Text& container)>;

struct DemoDevice {
  const char* name;
  Factory make;
};

// Slots 1 and 2 are paired and linked, with bytes {slot, 0, 3 + slot}: slot 1 gets {1, 0, 4} and
// slot 2 gets {2, 0, 5}. Every other slot keeps its default.
Par2403Identity ReceiverWithTwoMice() {
  Par2403Identity receiver;
  for (int slot : {1, 2}) {
    receiver.slots[slot].paired = true;
    receiver.slots[slot].linked = true;
    receiver.slots[slot].bytes = {static_cast<uint8_t>(slot), 0, static_cast<uint8_t>(3 + slot)};
  }
  return receiver;
}

template <class Device, class... Args>
Factory Make(Args... args) {
  // The extra constructor arguments are captured by value, so each call builds a fresh device with
  // the same arguments after path and container.
  return [=](const Text& path, const Text& container) { return std::make_shared<Device>(path, container, args...); };
}

const std::vector<DemoDevice>& Demo() {
  // This is built once, on the first call, even if first calls race. Its order is the order "all"
  // attaches, and DemoDeviceNames repeats that order by hand.
  static const std::vector<DemoDevice> devices = {
      {"ait", Make<VirtualAit>()},
      {"par2801", Make<VirtualPar2801>()},
      {"par2403", Make<VirtualPar2403>(ReceiverWithTwoMice())},
      {"loyal", Make<VirtualLoyal>()},
      {"signature33", Make<VirtualSignature33>()},
      {"report7", Make<VirtualReport7>()},
      {"mosart", Make<VirtualMosart>(false, uint8_t{23})},
      {"muchip", Make<VirtualMuchip>(false, uint16_t{0x0102}, uint8_t{17})},
      {"nordic", Make<VirtualMuchip>(true, uint16_t{0x0305}, uint8_t{9})},
      {"keyboard", Make<VirtualKeyboard>(devices::KeyboardDesignation())},
      {"mouse", Make<VirtualMouse>(Text(u"Virtual Optical Mouse"))},
      {"g4", Make<VirtualG4>()},
      {"gaming", Make<VirtualGaming>()},
  };
  return devices;
}

// The path each demo name was first attached under.
struct AttachedNames {
  std::mutex lock;
  std::map<std::string, Text> paths;
};

AttachedNames& Attached() {
  static AttachedNames* names = new AttachedNames;  // read by library threads until the end
  return *names;
}

void Remember(const std::string& name, const Text& path) {
  AttachedNames& attached = Attached();
  std::lock_guard<std::mutex> hold(attached.lock);
  // emplace leaves an existing entry alone, so a name attached twice keeps its first path.
  attached.paths.emplace(name, path);
}

Text Digits(int n) {
  Text text;
  // The loop runs at least once, so 0 gives "0". Each remainder is inserted at the front, so 12
  // gives "2" and then "12".
  for (int value = n; text.empty() || value > 0; value /= 10) text.insert(text.begin(), u'0' + value % 10);
  return text;
}

}  // namespace

const char* DemoDeviceNames() {
  return "ait, par2801, par2403, loyal, signature33, report7, mosart, muchip, nordic, keyboard, mouse, g4, gaming";
}

int AttachDemoDevices(const std::string& spec, VirtualHidBus& bus) {
  std::vector<std::string> wanted;
  std::stringstream parts(spec);
  // Each part is trimmed of spaces. "all" expands to every table name and empty parts are dropped,
  // so " ait, ,mouse" wants ait and mouse. A part made only of spaces becomes empty once the first
  // erase runs.
  for (std::string part; std::getline(parts, part, ',');) {
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (part == "all") {
      for (const DemoDevice& device : Demo()) wanted.push_back(device.name);
    } else if (!part.empty()) {
      wanted.push_back(part);
    }
  }
  int attached = 0;
  // Names are matched in spec order. Unknown names attach nothing, and a repeated name attaches
  // one more device each time, each with its own number.
  for (const std::string& name : wanted) {
    for (const DemoDevice& device : Demo()) {
      if (name != device.name) continue;
      ++attached;
      // The running count also serves as the number. The third device gets "3" in its path, and
      // its container ends in "03"; the number is padded to two digits, so "12" stays as it is.
      const Text n = Digits(attached);
      const Text path = u"\\\\?\\HID#VID_0000&PID_PX" + n + u"#1&" + n + u"de40&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
      bus.Attach(device.make(path, u"{50580000-0000-0000-0000-0000000000" + (n.size() < 2 ? u"0" + n : n) + u"}"));
      Remember(name, path);
    }
  }
  return attached;
}

std::shared_ptr<VirtualDevice> AttachedDemoDevice(const std::string& name, VirtualHidBus& bus) {
  AttachedNames& attached = Attached();
  Text path;
  {
    std::lock_guard<std::mutex> hold(attached.lock);
    auto found = attached.paths.find(name);
    // Names never attached give null. The lock is released before the bus is asked, so bus.Find
    // runs without it.
    if (found == attached.paths.end()) return nullptr;
    path = found->second;
  }
  return bus.Find(path);
}

bool AttachDemoDevicesFromEnvironment(VirtualHidBus& bus) {
  static std::once_flag once;
  static bool attached = false;
  // Only the first call reads the environment and attaches. Callers that race on that first call
  // wait for it, and a later call with another bus attaches nothing and returns the stored result.
  std::call_once(once, [&] {
    const char* spec = std::getenv("PXLIB_VIRTUAL_DEVICES");
    attached = spec != nullptr && AttachDemoDevices(spec, bus) > 0;
  });
  return attached;
}

}  // namespace px::sim
