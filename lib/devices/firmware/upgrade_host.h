// What the host sees of one upgrade: host event 5 at the start, while the image is
// written and at the end, and the message boxes when the host asked for them.
#pragma once

#include <cstdint>

#include "os/prompt.h"

namespace px::devices::firmware {

class UpgradeHost {
 public:
  UpgradeHost(uint32_t unique_id, bool show_messages);
  // An upgrade left without Finish (an early return, an exception) still ends with
  // a final event: writing failed once the loader was entered, else refused.
  ~UpgradeHost();
  UpgradeHost(const UpgradeHost&) = delete;
  UpgradeHost& operator=(const UpgradeHost&) = delete;

  void Start();
  void EnterLoader();
  void Progress(float percent);
  // The final event; status 0 means the image was written.
  void Finish(uint32_t status);

  // Message boxes, shown only when the host asked for them.
  void Tell(os::PromptKind kind, const os::Text& text);
  // True when the user says yes, or when no message box may be shown.
  bool Confirm(const os::Text& question);

 private:
  void Raise(uint32_t phase, float percent);

  uint32_t unique_id_;
  bool show_messages_;
  uint32_t status_ = 0;
  float percent_ = 0.0f;  // the last progress reported
  bool finished_ = false;
};

}  // namespace px::devices::firmware
