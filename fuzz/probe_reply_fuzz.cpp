// Feeds arbitrary answers to every probe: a scripted virtual device whose capabilities,
// attributes, strings and replies all come from the input runs through the whole probe
// chain, then, afresh, through each family's probe on its own (so that a family the
// chain reaches only when the earlier ones pass still sees every input). Any read or
// write past a buffer, or a probe that never ends, is a fault.
//
// Input: page selector, usage, input, output and feature lengths (one byte each),
// vendor and product identifier (two bytes each), string length, the string bytes
// (every indexed and driver string), then the replies.
#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/device_list.h"
#include "devices/families/family_table.h"
#include "devices/probes/probe_chain.h"
#include "os/sim/devices/virtual_devices.h"
#include "os/sim/sim_hid.h"
#include "os/sim/sim_platform.h"

namespace {

constexpr size_t kHeader = 10;
constexpr uint16_t kPages[] = {0x0001, 0xFF00, 0xFF12, 0xFF18, 0xFF31, 0x000C, 0xFF02, 0x0000};
const char16_t kPath[] = u"\\\\?\\hid#vid_093a&pid_2510&col01#7&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  px::os::HidCaps caps;
  caps.usage_page = kPages[data[0] % 8];
  caps.usage = data[1] % 8;
  caps.input_length = data[2] % 80;
  caps.output_length = data[3] % 80;
  caps.feature_length = data[4] % 80;
  const uint16_t vendor = static_cast<uint16_t>(data[5] | (data[6] << 8));
  const uint16_t product = static_cast<uint16_t>(data[7] | (data[8] << 8));
  size_t strings = data[9];
  data += kHeader;
  size -= kHeader;
  if (strings > size) strings = size;
  std::vector<uint8_t> text(data, data + strings);
  std::vector<uint8_t> script(data + strings, data + size);
  std::u16string wide;
  for (size_t i = 0; i + 1 < text.size(); i += 2) wide.push_back(static_cast<char16_t>(text[i] | (text[i + 1] << 8)));

  const auto attach = [&] {
    auto device = std::make_shared<px::sim::ScriptedDevice>(kPath, caps, script);
    device->SetAttributes(vendor, product);
    for (uint32_t index : {148u, 198u, 199u}) device->SetIndexedString(index, text);
    for (auto which : {px::os::HidString::kProduct, px::os::HidString::kManufacturer, px::os::HidString::kSerial}) {
      device->SetString(which, wide);
    }
    px::sim::Sim().clock.Reset();
    px::sim::HidBus().Attach(device);
  };
  const auto end = [] {
    if (px::sim::HidBus().OpenHandles() != 0) __builtin_trap();  // a probe left its handle open
    px::devices::ClearDevices();
    px::sim::HidBus().Reset();
  };
  attach();
  px::devices::RunProbeChain(kPath);
  end();
  for (const px::devices::FamilyDescriptor* family : px::devices::Families()) {
    attach();
    px::devices::RunProbe(*family, kPath);
    end();
  }
  return 0;
}
