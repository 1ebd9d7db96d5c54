/*
 * Runs the checks an upgrade makes before it writes anything. First it checks whether a paired
 * mouse's link slot shows it reachable, then compares the image's controller, sensor and model
 * with the device record, and last asks the user to confirm. Every refusal goes through Refuse,
 * which warns the user and sends the final refused event, so callers only map the returned
 * CheckResult to their own result.
 */
#include "devices/firmware/upgrade_checks.h"

#include "core/text.h"
#include "devices/families/family_table.h"

namespace px::devices::firmware {
namespace {

// Compared with byte 1 of the paired mouse's slot; only this exact value counts as reachable.
constexpr uint8_t kLinkReachable = 3;

// Needs both a nonzero tx_index and one of the two PAR2403 receiver types; either alone is not
// enough.
bool BehindPar2403Receiver(const PX_ITEM_DEF& device) {
  return device.tx_index != 0 && (device.type == PX_FAMILY_PAR2403_RX || device.type == PX_FAMILY_PAR2403_RX_B);
}

// The controller an image must be built for, as the family code that stands for it.
int ControllerOf(int code) {
  // A family without a descriptor or without a controller_of mapping stands for itself, so two
  // such codes match only when equal.
  const FamilyDescriptor* family = FamilyOf(code);
  return family != nullptr && family->controller_of != nullptr ? family->controller_of(code) : code;
}

int DeviceController(const PX_ITEM_DEF& device) {
  // A mouse behind a PAR2403 receiver is compared with the PAR2403 mouse code, not with the
  // record's own type.
  return BehindPar2403Receiver(device) ? PX_FAMILY_PAR2403_MOUSE : ControllerOf(device.type);
}

template <size_t N>
os::Text FieldText(const PX_CHAR (&field)[N]) {
  return core::TextFrom(field, N);
}

// The file's model as the user knows it: the model table's name, else the name
// text of the image.
os::Text FileModelName(const PX_FIRMWARE_DEF& file) {
  return file.model_name[0] != 0 ? FieldText(file.model_name) : FieldText(file.name_text);
}

// Warns before finishing, so the user sees the reason before the host gets the refused event.
CheckResult Refuse(UpgradeHost& host, const os::Text& text) {
  host.Tell(os::PromptKind::kWarning, text);
  host.Finish(PX_UPGRADE_REFUSED);
  return CheckResult::kRefused;
}

}  // namespace

bool PairedMouseReachable(const PX_ITEM_DEF& device) {
  if (!BehindPar2403Receiver(device)) return true;
  // The bound check makes a tx_index past the slot array count as out of reach instead of reading
  // beyond it.
  return device.tx_index < sizeof(device.slots) / sizeof(device.slots[0]) &&
         device.slots[device.tx_index].bytes[1] == kLinkReachable;
}

void RefuseLoad(LoadResult result, uint32_t limit, UpgradeHost& host) {
  Refuse(host, LoadFailureText(result, limit));
}

CheckResult CheckFirmware(const PX_ITEM_DEF& device, const LoadedFirmware& firmware, const DeviceFirmware& current,
                          UpgradeHost& host) {
  const PX_FIRMWARE_DEF& file = firmware.identity;
  if (file.no_identification) {
    // An unidentified file is refused only when its image requires identification; otherwise it
    // skips the three identity checks and goes straight to the confirmation.
    if (firmware.image.identification_required) return Refuse(host, kFileErrorText);
  } else {
    // The checks stop at the first mismatch, so the user sees at most one warning.
    if (ControllerOf(file.byte12) != DeviceController(device)) return Refuse(host, kControllerMismatchText);
    if (file.sensor_index != device.sensor_index) {
      return Refuse(host, SensorMismatchText(FieldText(device.sensor_name), FieldText(file.sensor_name)));
    }
    if (file.model_id != device.model_id) {
      return Refuse(host, ModelMismatchText(FieldText(device.name), FileModelName(file)));
    }
  }
  // With message boxes off, Confirm returns true, so a silent upgrade is never declined here.
  if (!host.Confirm(ConfirmationText(current, file))) {
    host.Finish(PX_UPGRADE_REFUSED);
    return CheckResult::kDeclined;
  }
  return CheckResult::kPassed;
}

}  // namespace px::devices::firmware
