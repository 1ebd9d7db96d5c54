// PAR2403 reports: from a receiver on behalf of one of its paired mice (buttons, wheel,
// state and DPI level, refresh requests), and from the single mouse.
#include "actions/action_state.h"
#include "devices/families/par2403/par2403_family.h"
#include "devices/families/par2403/par2403_report_frames.h"
#include "devices/records.h"
#include "input/reports/device_jobs.h"
#include "input/reports/report_dispatch.h"
#include "input/reports/report_records.h"

namespace px::input::reports {
namespace {

PreviousButtons g_buttons;

constexpr uint32_t kSlotDpiByte = 16;
constexpr uint32_t kSlotStateByte = 17;

bool IsPar2403(const VendorReport& report) {
  return report[0] == kPar2403Id && report.size == kPar2403Size && report[1] == kPar2403Mark;
}

uint8_t KindOf(const VendorReport& report) { return report[2] & kPar2403KindMask; }

// The receiver's records: slot 0 takes the physical record; the sending mouse's logical
// record (slot 1 to 5) takes the state and DPI level, which its slot bytes carry into
// the other two. The packet gets the mouse's record when there is one.
void UpdateReceiverLocked(VendorReport& report) {
  devices::Device* receiver = PhysicalLocked(report.packet.device.unique_id);
  if (receiver == nullptr) return;
  devices::Device* slot_zero = LogicalLocked(receiver->unique_id());
  if (slot_zero != nullptr) slot_zero->record() = receiver->record();
  report.packet.device = receiver->Export();
  const int slot = report[2] >> kPar2403SlotShift;
  devices::Device* mouse = slot >= 1 ? LogicalLocked(receiver->unique_id() + slot) : nullptr;
  if (slot >= devices::kSlots || mouse == nullptr) return;
  PX_ITEM_DEF& fields = mouse->record();
  fields.state_index = report[7];
  StoreDpiLevel(fields, report[8]);
  PX_RECEIVER_SLOT& bytes = fields.slots[slot];
  bytes.bytes[kSlotStateByte] = report[7];
  bytes.bytes[kSlotDpiByte] = report[8];
  receiver->record().slots[slot] = bytes;
  if (slot_zero != nullptr) slot_zero->record().slots[slot] = bytes;
  report.packet.device = mouse->Export();
}

}  // namespace

bool IsPar2403Receiver(const VendorReport& report) {
  return IsPar2403(report) && (KindOf(report) == kPar2403Receiver || KindOf(report) == kPar2403ReceiverB);
}

bool IsPar2403Mouse(const VendorReport& report) { return IsPar2403(report) && KindOf(report) == kPar2403Mouse; }

bool IsPar2403Other(const VendorReport& report) { return IsPar2403(report); }

// Other senders' reports of the shape are taken so that no later kind reads them.
void IgnorePar2403Other(VendorReport&) {}

void HandlePar2403Receiver(VendorReport& report) {
  if (!report.known) return;
  const PX_ITEM_DEF receiver = report.packet.device;
  {
    std::lock_guard<std::mutex> hold(devices::ListLock());
    UpdateReceiverLocked(report);
  }
  switch (report[6]) {
    case kPar2403Refresh: StartRefresh(receiver); break;
    case kPar2403Buttons: {
      TriggerEvent identity = EventFor(receiver);
      identity.model_id = report[3];
      DispatchButtons(g_buttons, identity, report[7], 0, Changes::kOnly);
      break;
    }
    case kPar2403Wheel: actions::AddPendingScroll(static_cast<int8_t>(report[7])); break;
    case kPar2403Status: RaiseLogicalChanged(report); break;
    default: break;
  }
}

void HandlePar2403Mouse(VendorReport& report) {
  if (!report.known) return;
  const uint8_t state = report[7];
  const uint8_t level = report[8];
  const bool listed = UpdateSender(report, [&](PX_ITEM_DEF& record) {
    record.state_index = state;
    StoreDpiLevel(record, level);
  });
  if (!listed) return;
  if (report[6] == kPar2403Refresh) StartRefresh(report.packet.device);
  if (report[6] == kPar2403Status) RaiseLogicalChanged(report);
}

}  // namespace px::input::reports
