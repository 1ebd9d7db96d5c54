// The HID port: the interfaces of the HID device class, opened by path, with their
// capabilities, strings, feature reports and overlapped input and output reports.
// Bound to SetupDi and the HID class driver on Windows and to the virtual HID bus of
// the simulated platform; the Windows build can add the virtual bus beside the real
// devices (see os/sim/devices).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "os/platform.h"

namespace px::os {

// One present interface of the HID class. `container` is the device's base container
// identifier, empty when the system gives none.
struct HidInterface {
  Text path;
  Text container;
};

struct HidCaps {
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  uint16_t input_length = 0;
  uint16_t output_length = 0;
  uint16_t feature_length = 0;
};

struct HidAttributes {
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
  uint16_t version = 0;
};

// Open modes: 0 opens without data access (feature reports, strings, attributes);
// 1 opens for reading and writing, sharing read access only.
constexpr int kHidOpenQuery = 0;
constexpr int kHidOpenReadWrite = 1;

enum class HidOpenResult { kOpened, kSharingViolation, kFailed };

// The outcome of an overlapped read or write: the bytes transferred, and whether the
// transfer was still incomplete when it was cancelled.
struct HidTransfer {
  uint32_t bytes = 0;
  bool incomplete = false;
};

// Strings the HID class driver keeps for an interface.
enum class HidString { kProduct, kManufacturer, kSerial };

// An open interface; closed when destroyed.
class HidDevice {
 public:
  virtual ~HidDevice() = default;
  virtual bool Caps(HidCaps* caps) = 0;
  virtual bool Attributes(HidAttributes* attributes) = 0;
  // The string's UTF-16 code units as bytes into `buffer` (at most `size` bytes).
  virtual bool String(HidString which, uint8_t* buffer, uint32_t size) = 0;
  virtual bool IndexedString(uint32_t index, uint8_t* buffer, uint32_t size) = 0;
  // Feature reports: byte 0 holds the report identifier.
  virtual bool GetFeature(uint8_t* report, uint32_t length) = 0;
  virtual bool SetFeature(const uint8_t* report, uint32_t length) = 0;
  // Overlapped input and output reports: waits up to `wait_ms`, then cancels what is
  // still pending and waits for the cancellation before it returns.
  virtual HidTransfer Read(uint8_t* buffer, uint32_t count, uint32_t wait_ms) = 0;
  virtual HidTransfer Write(const uint8_t* buffer, uint32_t count, uint32_t wait_ms) = 0;
  // Cancels the I/O this handle has outstanding.
  virtual void CancelIo() = 0;
};

// A device of the Bluetooth class: friendly name and hardware identifiers (one text).
struct BluetoothDevice {
  Text friendly_name;
  Text hardware_ids;
};

class HidPort {
 public:
  virtual ~HidPort() = default;
  virtual std::vector<HidInterface> Interfaces() = 0;
  virtual std::unique_ptr<HidDevice> Open(const Text& path, int mode, HidOpenResult* result) = 0;
  virtual std::vector<BluetoothDevice> BluetoothDevices() = 0;
};

// The HID port of this platform, fixed for the life of the process.
HidPort& Hid();

}  // namespace px::os
