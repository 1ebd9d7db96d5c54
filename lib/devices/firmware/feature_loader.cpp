/*
 * Drives a firmware loader through feature-report exchanges for the families described by a
 * LoaderFormat. FeatureLoader is both the FamilyLoader and its own LoaderLink. Enter opens the
 * device and sends the enter command with the unlock word. SendFrame streams the frames,
 * ReadPageStatus and CommitPage confirm each page, and Finish sends the image length and sum.
 * Every exchange goes through Send, which clears reply_ first, so each answer check reads only the
 * latest reply. Enter must succeed before any other call, because the others use device_.
 */
#include "devices/firmware/feature_loader.h"

#include <algorithm>

#include "devices/exchange/exchange.h"
#include "devices/firmware/firmware_settings.h"
#include "devices/firmware/loaders.h"
#include "devices/operations/device_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices::firmware {
namespace {

// The reply byte holding the number of frames the loader received for the page.
constexpr uint32_t kStatusCountByte = 3;
// Data frames go out without a prior poll, without a delay and without waiting for a reply.
constexpr int kFrameFlags = kSkipPrePoll | kNoDelay | kNoReply;

class FeatureLoader : public FamilyLoader, public LoaderLink {
 public:
  FeatureLoader(const LoaderFormat& format, const PX_ITEM_DEF& record)
      : format_(format), path_(TextOf(record.path)) {}

  const PageLayout& Layout() const override { return format_.layout; }
  LoaderLink& Link() override { return *this; }

  bool Enter(UpgradeHost& host) override {
    device_ = OpenInterface(path_, os::kHidOpenQuery);
    if (device_ == nullptr) return false;
    // The enter frame is the command byte followed by the unlock word, lowest byte first.
    uint8_t frame[5] = {format_.enter};
    PutLittle(frame + 1, LoaderUnlockWord(), 4);
    if (Send(frame, sizeof(frame), 0, 0) != kExchangeDone) return false;
    Wait(kAfterEntryMs);
    host.EnterLoader();
    return true;
  }

  bool SendFrame(uint32_t, uint32_t frame_offset, const uint8_t* data) override {
    // A frame is the data command, a 2-byte little-endian offset within the page, then frame_bytes
    // of payload. The page-offset argument is unused. For example, frame 3 of 32-byte frames goes
    // out with offset 96, as 0x60 0x00.
    uint8_t frame[3 + kLargestLoaderFrame] = {format_.data};
    PutLittle(frame + 1, frame_offset, 2);
    std::copy(data, data + format_.layout.frame_bytes, frame + 3);
    const bool sent = Send(frame, 3 + format_.layout.frame_bytes, 0, kFrameFlags) == kExchangeDone;
    Wait(kFramePauseMs);
    return sent;
  }

  LinkAnswer ReadPageStatus(uint32_t) override {
    // No frame is written here; the exchange only reads the reply once the device is ready.
    if (Send(nullptr, 0, 0, kReadWhenReady) != kExchangeDone) return LinkAnswer::kFailed;
    // The page is complete when the reply echoes the data command and counts frames_per_page
    // frames. Any other reply means not yet.
    const bool complete = reply_[2] == format_.data && reply_[kStatusCountByte] == format_.layout.frames_per_page;
    return complete ? LinkAnswer::kConfirmed : LinkAnswer::kNotYet;
  }

  LinkAnswer CommitPage(uint32_t page_offset, uint32_t page_length) override {
    uint8_t frame[6] = {format_.commit};
    // The page offset takes three bytes, so offset 0x10800 goes out as 00 08 01. The page length
    // follows in two bytes.
    PutLittle(frame + 1, page_offset, 3);
    PutLittle(frame + 4, page_length, 2);
    if (Send(frame, sizeof(frame), kCommitDelayMs, 0) != kExchangeDone) return LinkAnswer::kFailed;
    return reply_[2] == format_.commit ? LinkAnswer::kConfirmed : LinkAnswer::kNotYet;
  }

  bool Finish(uint32_t length, uint16_t sum) override {
    Wait(kBeforeFinishMs);
    uint8_t frame[6] = {format_.finish};
    PutLittle(frame + 1, length, 3);
    PutLittle(frame + 4, sum, 2);
    // The finish frame expects no reply, so only the success of the send is returned.
    const bool sent = Send(frame, sizeof(frame), 0, kNoReply) == kExchangeDone;
    Wait(kAfterFinishMs);
    return sent;
  }

 private:
  // One exchange; the answer is left in reply_.
  int Send(const uint8_t* frame, size_t count, uint32_t delay_ms, int flags) {
    uint8_t command[kLargestLoaderReport] = {};
    // Clearing the reply keeps an answer from an earlier exchange from confirming a page.
    std::fill(std::begin(reply_), std::end(reply_), 0);
    // With a count of 0 the command stays all zeros.
    if (count > 0) PutBytes(command, frame, count);
    return format_.exchange(*device_, command, reply_, delay_ms, flags);
  }

  const LoaderFormat& format_;
  std::u16string path_;
  std::unique_ptr<os::HidDevice> device_;
  uint8_t reply_[kLargestLoaderReport] = {};
};

}  // namespace

std::unique_ptr<FamilyLoader> MakeFeatureLoader(const LoaderFormat& format, const PX_ITEM_DEF& record) {
  return std::make_unique<FeatureLoader>(format, record);
}

}  // namespace px::devices::firmware
