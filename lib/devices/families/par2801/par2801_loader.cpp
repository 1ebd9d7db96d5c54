// The PAR2801 loader (families 2, 11, 12, 13): entered with the loader frame, the
// unlock word and the start command; pages of 112 frames of 16 bytes, each frame on a
// freshly opened read-write handle; 16-bit offsets, so images end at 65535 bytes.
#include <algorithm>
#include <memory>

#include "devices/exchange/exchange.h"
#include "devices/families/par2801/par2801_exchange.h"
#include "devices/families/par2801/par2801_family.h"
#include "devices/families/par2801/par2801_frames.h"
#include "devices/firmware/firmware_settings.h"
#include "devices/firmware/loaders.h"
#include "devices/operations/device_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices::firmware {
namespace {

// Frames carry 16 bytes and pages hold 112 of them, so a full page is 1792 bytes; the 0xFFFF limit
// matches the 16-bit offsets that Low and High can express.
constexpr PageLayout kLayout = {par2801::kLoaderFrameBytes, par2801::kLoaderFramesPerPage, 0xFFFF, kPageAttempts,
                                kCommitAttempts};
constexpr uint32_t kEntryDelayMs = 8;
constexpr uint32_t kAfterStartMs = 600;
constexpr uint32_t kFamily11ExtraMs = 2000;
// Data frames are bare writes: no poll before sending, no delay and no reply read, so the only
// pacing between frames is the pause SendFrame waits after each one.
constexpr int kFrameFlags = kSkipPrePoll | kNoDelay | kNoReply;

// Low and High give the little-endian bytes of a 16-bit field, and any bits above 16 are dropped;
// offset 1808 (0x0710) becomes 0x10, 0x07.
uint8_t Low(uint32_t value) { return static_cast<uint8_t>(value); }
uint8_t High(uint32_t value) { return static_cast<uint8_t>(value >> 8); }

class Par2801Loader : public FamilyLoader, public LoaderLink {
 public:
  explicit Par2801Loader(const PX_ITEM_DEF& record)
      : unique_id_(record.unique_id), family_(record.type), path_(TextOf(record.path)) {}

  const PageLayout& Layout() const override { return kLayout; }
  LoaderLink& Link() override { return *this; }

  // The steps run in a fixed order: the entry frame, a wait, the unlock word, the host's
  // EnterLoader, the start command, then 600 ms, or 2600 ms for PX_FAMILY_PAR2801_B. The first
  // step that does not finish with kExchangeDone returns false and skips the rest.
  bool Enter(UpgradeHost& host) override {
    if (Send(os::kHidOpenQuery, par2801::kLoaderEntry, sizeof(par2801::kLoaderEntry), kEntryDelayMs, 0) !=
        kExchangeDone) {
      return false;
    }
    Wait(kAfterEntryMs);
    if (px_par2801_sendShortCommandID(unique_id_, LoaderUnlockWord()) != kExchangeDone) return false;
    host.EnterLoader();
    if (px_par2801_sendShortCommandID(unique_id_, par2801::kLoaderStart) != kExchangeDone) return false;
    Wait(kAfterStartMs + (family_ == PX_FAMILY_PAR2801_B ? kFamily11ExtraMs : 0));
    return true;
  }

  // The frame is 0x0B, the offset's low and high bytes, then 16 data bytes, so data must hold at
  // least 16 bytes. The pause runs even when the send failed, and the send result is returned
  // after it.
  bool SendFrame(uint32_t, uint32_t frame_offset, const uint8_t* data) override {
    uint8_t frame[3 + par2801::kLoaderFrameBytes] = {par2801::kLoaderData, Low(frame_offset), High(frame_offset)};
    std::copy(data, data + par2801::kLoaderFrameBytes, frame + 3);
    const bool sent = Send(os::kHidOpenReadWrite, frame, sizeof(frame), 0, kFrameFlags) == kExchangeDone;
    Wait(kFramePauseMs);
    return sent;
  }

  // The poll sends an all-zero command and reads a reply. The page counts as confirmed only when
  // reply byte 2 echoes 0x0B and byte 5 reports all 112 frames; any other answer is kNotYet, which
  // leaves the retry decision to the caller.
  LinkAnswer ReadPageStatus(uint32_t) override {
    uint8_t reply[kPar2801Length] = {};
    if (Send(os::kHidOpenQuery, nullptr, 0, 0, kReadWhenReady, reply) != kExchangeDone) return LinkAnswer::kFailed;
    const bool complete = reply[2] == par2801::kLoaderData &&
                          reply[par2801::kLoaderStatusCountByte] == par2801::kLoaderFramesPerPage;
    return complete ? LinkAnswer::kConfirmed : LinkAnswer::kNotYet;
  }

  // Offset and length each go as two bytes; a last page of 500 bytes at 5376 is sent as 0x0C,
  // 0x00, 0x15, 0xF4, 0x01. An echo of 0x0C in reply byte 2 confirms the commit.
  LinkAnswer CommitPage(uint32_t page_offset, uint32_t page_length) override {
    const uint8_t frame[] = {par2801::kLoaderCommit, Low(page_offset), High(page_offset), Low(page_length),
                             High(page_length)};
    uint8_t reply[kPar2801Length] = {};
    if (Send(os::kHidOpenQuery, frame, sizeof(frame), kCommitDelayMs, 0, reply) != kExchangeDone) {
      return LinkAnswer::kFailed;
    }
    return reply[2] == par2801::kLoaderCommit ? LinkAnswer::kConfirmed : LinkAnswer::kNotYet;
  }

  // No reply is read, so true only means the exchange ran, not that the device accepted the length
  // and sum.
  bool Finish(uint32_t length, uint16_t sum) override {
    Wait(kBeforeFinishMs);
    const uint8_t frame[] = {par2801::kLoaderFinish, Low(length), High(length), Low(sum), High(sum)};
    const bool sent = Send(os::kHidOpenQuery, frame, sizeof(frame), 0, kNoReply) == kExchangeDone;
    Wait(kAfterFinishMs);
    return sent;
  }

 private:
  // One exchange on a handle opened for it; 0 when the device cannot be opened.
  int Send(int mode, const uint8_t* frame, size_t count, uint32_t delay_ms, int flags, uint8_t* reply = nullptr) {
    // Each call opens its own handle, and the handle closes when the pointer leaves scope; when
    // the caller passes no reply buffer, the reply lands in a local scratch buffer.
    std::unique_ptr<os::HidDevice> device = OpenInterface(path_, mode);
    if (device == nullptr) return kExchangeFailed;
    uint8_t command[kPar2801Length] = {};
    uint8_t ignored[kPar2801Length] = {};
    if (count > 0) PutBytes(command, frame, count);
    return Par2801Exchange(*device, command, reply != nullptr ? reply : ignored, delay_ms, flags);
  }

  // unique_id_ addresses the short commands, family_ selects the longer start wait, and path_
  // reopens the interface for every exchange.
  uint32_t unique_id_;
  int family_;
  std::u16string path_;
};

}  // namespace

std::unique_ptr<FamilyLoader> MakePar2801Loader(const PX_ITEM_DEF& record) {
  return std::make_unique<Par2801Loader>(record);
}

}  // namespace px::devices::firmware
