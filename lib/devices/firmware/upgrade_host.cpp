/*
 * Turns one upgrade's phases into host events, each carrying the unique id, the accumulated status
 * bits and a percent. It also shows message boxes only when the host asked for them. Start,
 * EnterLoader and Progress report along the way, and Finish sends the final event; the destructor
 * sends one if Finish never ran.
 */
#include "devices/firmware/upgrade_host.h"

#include "core/host_events.h"
#include "pxlib.h"

namespace px::devices::firmware {

UpgradeHost::UpgradeHost(uint32_t unique_id, bool show_messages)
    : unique_id_(unique_id), show_messages_(show_messages) {}

UpgradeHost::~UpgradeHost() {
  if (!finished_) Finish((status_ & PX_UPGRADE_IN_LOADER) ? PX_UPGRADE_WRITE_FAILED : PX_UPGRADE_REFUSED);
}

void UpgradeHost::Start() { Raise(PX_UPGRADE_STARTED, 0.0f); }

void UpgradeHost::EnterLoader() {
  status_ |= PX_UPGRADE_IN_LOADER;
  Raise(PX_UPGRADE_WRITING, 0.0f);
}

void UpgradeHost::Progress(float percent) {
  // Values above 100 are clamped to 100; smaller values pass through unchanged.
  percent_ = percent > 100.0f ? 100.0f : percent;
  Raise(PX_UPGRADE_WRITING, percent_);
}

void UpgradeHost::Finish(uint32_t status) {
  status_ |= status;
  if (status == 0) percent_ = 100.0f;  // written in full, whatever the last report said
  finished_ = true;
  Raise(PX_UPGRADE_FINISHED, percent_);
}

void UpgradeHost::Tell(os::PromptKind kind, const os::Text& text) {
  if (show_messages_) os::Prompt().Show(kind, text);
}

bool UpgradeHost::Confirm(const os::Text& question) {
  return !show_messages_ || os::Prompt().Show(os::PromptKind::kQuestion, question) == os::PromptAnswer::kYes;
}

void UpgradeHost::Raise(uint32_t phase, float percent) {
  // The event carries the address of this stack struct, which is valid only until Raise returns.
  PX_UPGRADE_PROGRESS progress = {unique_id_, phase, status_, percent};
  core::RaiseHostEvent({PX_EVENT_FIRMWARE_PROGRESS, reinterpret_cast<uintptr_t>(&progress), 0, 0});
}

}  // namespace px::devices::firmware
