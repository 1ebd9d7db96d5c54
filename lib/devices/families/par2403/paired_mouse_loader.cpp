// The loader of a mouse paired in a PAR2403 receiver slot: one handle on the receiver
// for the whole upgrade, between its open and close frames; every loader frame goes
// to the mouse as a paired-mouse command and counts once the mouse echoes it. A frame
// or status the mouse leaves unanswered makes the page go again; more than ten
// unanswered commands in a row mean the mouse is out of reach and end the upgrade.
#include <algorithm>
#include <memory>

#include "devices/exchange/exchange.h"
#include "devices/families/par2403/par2403_exchange.h"
#include "devices/families/par2403/par2403_family.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/families/par2403/par2403_link.h"
#include "devices/firmware/firmware_settings.h"
#include "devices/firmware/loaders.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices::firmware {
namespace {

constexpr PageLayout kLayout = {par2403::kTxLoaderFrameBytes, par2403::kTxLoaderFramesPerPage, kImageCapacity,
                                kPageAttempts, kCommitAttempts};

class PairedMouseLoader : public FamilyLoader, public LoaderLink {
 public:
  explicit PairedMouseLoader(const PX_ITEM_DEF& record) : slot_(record.tx_index), path_(TextOf(record.path)) {}

  // An upgrade that ended early still closes the receiver's configuration access.
  ~PairedMouseLoader() override { Close(); }

  const PageLayout& Layout() const override { return kLayout; }
  LoaderLink& Link() override { return *this; }

  bool Enter(UpgradeHost& host) override {
    receiver_ = OpenInterface(path_, os::kHidOpenQuery);
    if (receiver_ == nullptr) return false;
    Par2403Open(*receiver_);
    uint8_t payload[5] = {par2403::kTxLoaderEnter};
    PutLittle(payload + 1, LoaderUnlockWord(), 4);
    if (!Command(payload, sizeof(payload), par2403::kTxLoaderReplyTimeoutMs)) return false;
    Wait(kAfterEntryMs);
    host.EnterLoader();
    return true;
  }

  bool SendFrame(uint32_t, uint32_t frame_offset, const uint8_t* data) override {
    uint8_t payload[3 + par2403::kTxLoaderFrameBytes] = {par2403::kTxLoaderData};
    PutLittle(payload + 1, frame_offset, 2);
    std::copy(data, data + par2403::kTxLoaderFrameBytes, payload + 3);
    Command(payload, sizeof(payload), par2403::kTxLoaderFrameTimeoutMs);
    Wait(kFramePauseMs);
    return !OutOfReach();
  }

  LinkAnswer ReadPageStatus(uint32_t page_offset) override {
    uint8_t payload[4] = {par2403::kTxLoaderStatus};
    PutLittle(payload + 1, page_offset, 3);
    if (!Command(payload, sizeof(payload), par2403::kTxLoaderReplyTimeoutMs)) return Unanswered();
    const bool complete = reply_[par2403::kPairedDataOffset] == par2403::kTxLoaderFramesPerPage;
    return complete ? LinkAnswer::kConfirmed : LinkAnswer::kNotYet;
  }

  LinkAnswer CommitPage(uint32_t page_offset, uint32_t page_length) override {
    uint8_t payload[6] = {par2403::kTxLoaderCommit};
    PutLittle(payload + 1, page_offset, 3);
    PutLittle(payload + 4, page_length, 2);
    if (!Command(payload, sizeof(payload), par2403::kTxLoaderReplyTimeoutMs)) return Unanswered();
    return LinkAnswer::kConfirmed;
  }

  bool Finish(uint32_t length, uint16_t sum) override {
    Wait(kBeforeFinishMs);
    uint8_t payload[6] = {par2403::kTxLoaderFinish};
    PutLittle(payload + 1, length, 3);
    PutLittle(payload + 4, sum, 2);
    const bool echoed = Command(payload, sizeof(payload), par2403::kTxLoaderReplyTimeoutMs);
    Close();
    Wait(kAfterFinishMs);
    return echoed;
  }

 private:
  // One paired-mouse command; true when the mouse echoed it.
  bool Command(const uint8_t* payload, uint32_t length, uint32_t timeout_ms) {
    if (PairedMouseCommand(*receiver_, slot_, payload, length, timeout_ms, reply_)) {
      unanswered_ = 0;
      return true;
    }
    ++unanswered_;
    return false;
  }

  bool OutOfReach() const { return unanswered_ > par2403::kPairedMaxFailures; }

  // A status or commit the mouse did not answer: asked again, unless it is out of reach.
  LinkAnswer Unanswered() const { return OutOfReach() ? LinkAnswer::kFailed : LinkAnswer::kNotYet; }

  void Close() {
    if (receiver_ == nullptr) return;
    Par2403Close(*receiver_);
    receiver_.reset();
  }

  uint8_t slot_;
  std::u16string path_;
  std::unique_ptr<os::HidDevice> receiver_;
  int unanswered_ = 0;
  uint8_t reply_[kPar2403Length] = {};
};

}  // namespace

std::unique_ptr<FamilyLoader> MakePairedMouseLoader(const PX_ITEM_DEF& record) {
  return std::make_unique<PairedMouseLoader>(record);
}

}  // namespace px::devices::firmware
