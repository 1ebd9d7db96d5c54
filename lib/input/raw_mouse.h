// What the library does with one raw mouse packet: the active device, tilt and
// horizontal scrolling, the wheel modes, the motion modes, slow-down and button
// transitions dispatched to triggers.
#pragma once

#include <cstdint>

#include "pxlib.h"

namespace px::input {

// Button flags of a raw mouse packet.
constexpr uint16_t kRawLeftDown = 0x0001;
constexpr uint16_t kRawLeftUp = 0x0002;
constexpr uint16_t kRawRightDown = 0x0004;
constexpr uint16_t kRawRightUp = 0x0008;
constexpr uint16_t kRawMiddleDown = 0x0010;
constexpr uint16_t kRawMiddleUp = 0x0020;
constexpr uint16_t kRawSide1Down = 0x0040;
constexpr uint16_t kRawSide1Up = 0x0080;
constexpr uint16_t kRawSide2Down = 0x0100;
constexpr uint16_t kRawSide2Up = 0x0200;
constexpr uint16_t kRawWheel = 0x0400;
constexpr uint16_t kRawHWheel = 0x0800;
// Motion flag: absolute positions rather than relative motion.
constexpr uint16_t kRawAbsolute = 0x0001;

struct RawMousePacket {
  const PX_CHAR* device_path = nullptr;  // the sender's interface name, zero-terminated
  uint16_t motion_flags = 0;
  uint16_t button_flags = 0;
  int16_t wheel = 0;  // signed wheel amount, 120 per notch
  int32_t dx = 0;
  int32_t dy = 0;
  uintptr_t extra = 0;
};

// The device list as the raw-mouse path sees it.
class DeviceDirectory {
 public:
  virtual ~DeviceDirectory() = default;
  // Copies the physical record whose interface matches `path`; false when none does.
  virtual bool FindByPath(const PX_CHAR* path, PX_ITEM_DEF* record) = 0;
  // True when at least one device is in the list.
  virtual bool AnyDevice() = 0;
  // The USB identifiers from the HID attributes of the interface at `path`.
  virtual bool ReadUsbIds(const PX_CHAR* path, uint32_t* usb_vid, uint32_t* usb_pid) = 0;
};

// Handles one packet on the raw-input thread; looks devices up in `devices`.
void HandleRawMouse(const RawMousePacket& packet, DeviceDirectory& devices);

// Motion mode: turns accumulated motion into volume taps (mode 1) or scrolling (mode 2).
void RunMotionMode(int32_t dx, int32_t dy);

// Slow-down: moves the pointer by the motion divided by the divisor, keeping remainders.
void SlowDownMotion(int32_t dx, int32_t dy);

}  // namespace px::input
