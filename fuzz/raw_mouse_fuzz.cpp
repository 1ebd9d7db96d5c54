// Arbitrary raw mouse packets through HandleRawMouse, with the modes, the tilt flag
// and the sender taken from the input too.
//
// Layout: byte 0 mode selector (wheel mode, motion mode, slow-down, tilt, buttons
// swapped, sender known), byte 1 slow-down divisor, then packets of 16 bytes:
// motion flags (2), button flags (2), wheel (2), dx (4), dy (4), marker flag (1),
// unused (1).
#include <cstdint>
#include <cstring>

#include "actions/action_state.h"
#include "actions/input_synthesis.h"
#include "core/host_events.h"
#include "core/settings.h"
#include "input/raw_mouse.h"
#include "input/trigger_table.h"
#include "os/sim/sim_platform.h"

namespace {

// Marks each trigger event handled through its data block; events of other kinds are ignored.
void Host(HostEvent event) {
  if (event.kind == PX_EVENT_TRIGGER) reinterpret_cast<PX_TRIGGER_EVENT_BLOCK*>(event.data)->handled = 1;
}

// While `known` is set, any path resolves to model 7, matching the even-numbered triggers. USB ids
// are 1 and 2 whatever `known` holds, matching the odd-numbered triggers.
class Devices : public px::input::DeviceDirectory {
 public:
  bool known = false;
  bool FindByPath(const PX_CHAR*, PX_ITEM_DEF* record) override {
    if (!known) return false;
    // Zeroed first so that every field but the two ids reads as 0.
    std::memset(record, 0, sizeof(*record));
    record->model_id = 7;
    record->unique_id = 10;
    return true;
  }
  bool AnyDevice() override { return known; }
  bool ReadUsbIds(const PX_CHAR*, uint32_t* vid, uint32_t* pid) override {
    *vid = 1;
    *pid = 2;
    return true;
  }
};

// The host callback and the trigger table outlive each input, so the five triggers are registered
// once per process.
void SetUpTriggersOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  px::core::SetHostCallback(Host);
  // Worked through: i=0 gives model 7, button 1, tilt mask 0, type 0; i=1 gives ids 1 and 2,
  // button 2, tilt mask 1, type 1; i=2 gives type 255 and tilt mask 2.
  const uint8_t types[] = {0, 1, 255, 6, 2};
  for (int i = 0; i < 5; ++i) {
    PX_TRIGGER_DEF trigger;
    std::memset(&trigger, 0, sizeof(trigger));
    trigger.model_id = i % 2 == 0 ? 7 : 0;
    trigger.usb_vid = i % 2 == 0 ? 0 : 1;
    trigger.usb_pid = i % 2 == 0 ? 0 : 2;
    trigger.mouse_button = 1u << i;
    trigger.tilt_mask = static_cast<uint8_t>(i % 3);
    trigger.function.type = types[i];
    trigger.function.press[0] = 1;
    // Press and release both carry the trigger's own button bit.
    trigger.function.press[1] = static_cast<uint8_t>(1u << i);
    trigger.function.release[1] = static_cast<uint8_t>(1u << i);
    PX_SetTriggerEvent(trigger);
  }
}

// Copies the bytes, so a field may start at any offset in the input whatever its alignment.
template <class T>
T Read(const uint8_t* data) {
  T value;
  std::memcpy(&value, data, sizeof(value));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpTriggersOnce();
  if (size < 2) return 0;
  auto& sim = px::sim::Sim();
  sim.input.Reset();
  auto& modes = px::actions::Modes();
  const uint8_t selector = data[0];
  // Selector 201 (binary 11001001) gives wheel mode 5, motion mode 1 (25 % 3), no slow-down, tilt
  // on and buttons swapped.
  modes.wheel_mode = selector % 7;
  modes.motion_mode = (selector >> 3) % 3;
  modes.slowdown_active = (selector >> 5) & 1;
  // The divisor can be 0, so a zero divisor is reached too.
  modes.slowdown_divisor = data[1] % 20;
  px::core::Settings().tilt = (selector >> 6) & 1;
  sim.desktop.SetButtonsSwapped((selector >> 7) & 1);
  Devices devices;
  // Bit 7 of the same byte decides `known`: 0x85 gives divisor 13 and a known sender.
  devices.known = (data[1] & 0x80) != 0;
  static const PX_CHAR kPath[] = {'\\', '\\', '?', '\\', 'h', 'i', 'd', 0};
  // Size 40 gives packets at offsets 2 and 18; the last 6 bytes, too few for a packet, are
  // dropped.
  for (size_t at = 2; at + 16 <= size; at += 16) {
    px::input::RawMousePacket packet;
    packet.device_path = kPath;
    packet.motion_flags = Read<uint16_t>(data + at);
    packet.button_flags = Read<uint16_t>(data + at + 2);
    packet.wheel = Read<int16_t>(data + at + 4);
    packet.dx = Read<int32_t>(data + at + 6);
    packet.dy = Read<int32_t>(data + at + 10);
    // Only the byte 0xB9 marks the packet as the library's own input; byte 15 is never read.
    packet.extra = data[at + 14] == 0xB9 ? px::actions::kOwnInputMarker : 0;
    px::input::HandleRawMouse(packet, devices);
  }
  // Drops the wheel steps these packets queued so that the next input starts from zero.
  modes.pending_scroll = 0;
  return 0;
}
