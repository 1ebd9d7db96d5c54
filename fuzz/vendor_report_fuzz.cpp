// Arbitrary vendor reports through the classification table and every report kind,
// with a small device list present (report-7, `loyal`, a PAR2403 receiver with a paired
// mouse, AIT and PAR2801 devices) and triggers on their identities.
//
// Layout: byte 0 picks the sender: 0 to 4 a listed device, otherwise the name is the
// next byte's count of bytes, widened (unknown senders, names of any length). The rest
// is the report, cut at 1000 bytes as the raw-input window does.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/host_events.h"
#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "devices/workers.h"
#include "input/reports/vendor_report.h"
#include "os/sim/devices/virtual_devices.h"
#include "os/sim/sim_hid.h"
#include "os/sim/sim_platform.h"

namespace {

constexpr int kListed = 5;
constexpr size_t kMaxReport = 1000;
constexpr uint32_t kWorkerWaitMs = 20000;

std::u16string PathOf(int n) {
  return u"\\\\?\\HID#VID_093A&PID_250" + std::u16string(1, static_cast<char16_t>(u'0' + n)) + u"#7&" +
         std::u16string(1, static_cast<char16_t>(u'0' + n)) + u"b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

void Host(HostEvent) {}

void ListDevices() {
  px::devices::WaitForWorkers(kWorkerWaitMs);
  px::devices::RunFullEnumeration();
  px::devices::WaitForWorkers(kWorkerWaitMs);
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  px::sim::Par2403Identity receiver;
  receiver.slots[1].paired = true;
  receiver.slots[1].linked = true;
  receiver.slots[1].bytes = {1, 0, 4};
  auto& bus = px::sim::HidBus();
  bus.Attach(std::make_shared<px::sim::VirtualReport7>(PathOf(0), u"{c0}"));
  bus.Attach(std::make_shared<px::sim::VirtualLoyal>(PathOf(1), u"{c1}"));
  bus.Attach(std::make_shared<px::sim::VirtualPar2403>(PathOf(2), u"{c2}", receiver));
  bus.Attach(std::make_shared<px::sim::VirtualAit>(PathOf(3), u"{c3}"));
  bus.Attach(std::make_shared<px::sim::VirtualPar2801>(PathOf(4), u"{c4}"));
  px::core::SetHostCallback(Host);
  ListDevices();
  for (int i = 0; i < px::devices::PhysicalCount(); ++i) {
    const PX_ITEM_DEF record = px::devices::PhysicalAt(i);
    PX_TRIGGER_DEF trigger;
    std::memset(&trigger, 0, sizeof(trigger));
    trigger.model_id = record.model_id;
    trigger.usb_vid = record.usb_vid;
    trigger.usb_pid = record.usb_pid;
    trigger.hid_button = 0x0101u << i;
    trigger.hid_num_down = static_cast<uint8_t>(i + 1);
    trigger.function.type = i % 2 == 0 ? 2 : 0;
    trigger.function.press[0] = 1;
    trigger.function.press[1] = 'A';
    PX_SetTriggerEvent(trigger);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpOnce();
  if (size < 1) return 0;
  px::sim::Sim().input.Reset();
  std::u16string name;
  size_t at = 1;
  if (data[0] < kListed) {
    name = PathOf(data[0]);
  } else if (size >= 2) {
    const size_t length = std::min<size_t>(data[1], size - 2);
    name.assign(data + 2, data + 2 + length);
    at = 2 + length;
  }
  const size_t report_size = std::min(size - at, kMaxReport);
  std::unique_ptr<uint8_t[]> report(new uint8_t[report_size]);  // exact size: over-reads show
  std::memcpy(report.get(), data + at, report_size);
  px::input::reports::HandleVendorReport(name.c_str(), report.get(), static_cast<uint32_t>(report_size));
  // Reports start refreshes, removals and re-probes: each input ends with its own work
  // done, and link reports that took devices out of the list leave it whole again.
  px::devices::WaitForWorkers(kWorkerWaitMs);
  if (px::devices::PhysicalCount() < kListed) ListDevices();
  return 0;
}
