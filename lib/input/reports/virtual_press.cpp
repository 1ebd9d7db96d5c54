// px_pressVirtualButton: a press and a release on a virtual device, for trying the
// product without the hardware.
#include <string>

#include "os/hid.h"
#include "os/sim/devices/demo_devices.h"
#include "os/sim/sim_hid.h"
#include "pxlib_virtual.h"

namespace {

constexpr int kDone = 1;
constexpr int kNotPossible = 0;
constexpr int kUnsupported = 256;

}  // namespace

extern "C" PXLIB_API int px_pressVirtualButton(const char* device, int button) {
  if (device == nullptr) return kNotPossible;
  px::os::Hid();  // attaches the virtual devices the environment names
  const auto found = px::sim::AttachedDemoDevice(device, px::sim::HidBus());
  if (!found) return kNotPossible;
  if (button < 1 || button > found->ButtonCount()) return kUnsupported;
  const bool pressed = found->SetButton(button, true);
  const bool released = found->SetButton(button, false);
  return pressed && released ? kDone : kNotPossible;
}
