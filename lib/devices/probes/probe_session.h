// What every probe shares: open the interface, the presence test, a zeroed record with
// the family code and path, capabilities and attributes; strings; and adding the
// record. The handle is cancelled and closed when the session ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devices/departures.h"
#include "devices/device.h"
#include "devices/model_table.h"
#include "os/hid.h"
#include "pxlib.h"

namespace px::devices {

class ProbeSession {
 public:
  ProbeSession() = default;
  ~ProbeSession();
  ProbeSession(const ProbeSession&) = delete;
  ProbeSession& operator=(const ProbeSession&) = delete;

  // Opens `path` in `mode`; with `presence_test`, a model table without a row of
  // `family` makes the probe pass. False: not this probe's device.
  bool Open(const std::u16string& path, int mode, int family, bool presence_test);

  // Product (at most 128 bytes) and manufacturer (at most 64 bytes) strings.
  void ReadProductStrings();
  // A string of the driver or an indexed string as raw bytes, zero-filled first.
  bool ReadString(os::HidString which, uint8_t* buffer, uint32_t size);
  bool ReadIndexedString(uint32_t index, uint8_t* buffer, uint32_t size);
  // The acceptance test with the record's USB identifiers when `with_usb`.
  bool Accepted(uint16_t vid, uint16_t pid, uint16_t model_id, bool with_usb) const;
  // Closes the handle and adds the device made; true (claimed) also when it is a
  // duplicate or its interface left while the probe ran.
  bool Add();

  os::HidDevice& device() { return *device_; }
  const std::u16string& path() const { return path_; }

  // The device the probe makes, freed with the session unless it was added; `record`
  // is its record.
  Device made;
  PX_ITEM_DEF& record = made.record();
  os::HidCaps caps;
  os::HidAttributes attributes;

 private:
  void Close();

  ProbeInFlight in_flight_;
  std::unique_ptr<os::HidDevice> device_;
  std::u16string path_;
};

// A refresh's result: `take` copies the fields the refresh read from `fresh` into the
// listed physical record with the same identifier, under the device-list lock.
void StoreRefreshed(const PX_ITEM_DEF& fresh, void (*take)(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh));
// The same for a family with a state of its own: the listed device takes `state` whole.
void StoreRefreshed(const PX_ITEM_DEF& fresh, const FamilyState& state,
                    void (*take)(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh));

}  // namespace px::devices
