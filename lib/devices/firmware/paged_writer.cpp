/*
 * Writes a padded firmware image page by page through a LoaderLink and reports progress to the
 * UpgradeHost. For each page, WritePage sends every frame and asks the loader whether it holds the
 * whole page. It resends the page up to page_attempts times, and once the page is held it commits
 * it with up to commit_attempts tries. A failed frame or any kFailed answer stops the write at
 * once. Pages go in order, so a failure leaves all later pages unwritten.
 */
#include "devices/firmware/paged_writer.h"

#include <algorithm>

namespace px::devices::firmware {
namespace {

// Above 99.6 percent every frame is reported, so the last frames are not skipped by the
// every-tenth rule.
constexpr float kNearlyDone = 99.6f;
constexpr uint32_t kProgressEvery = 10;

// Progress of the whole upgrade after `frames` frames of the image went out.
class ProgressMeter {
 public:
  ProgressMeter(uint32_t image_length, uint32_t frame_bytes, UpgradeHost& host)
      : total_frames_(image_length / frame_bytes + 1), host_(host) {}

  void FrameSent(uint32_t frames) {
    const float percent = static_cast<float>(frames) * 100.0f / static_cast<float>(total_frames_);
    if (frames % kProgressEvery == 0 || percent > kNearlyDone) host_.Progress(percent);
  }

 private:
  uint32_t total_frames_;
  UpgradeHost& host_;
};

bool SendPage(const std::vector<uint8_t>& padded, uint32_t page, const PageLayout& layout, LoaderLink& link,
              ProgressMeter& meter) {
  const uint32_t page_offset = page * layout.PageBytes();
  for (uint32_t frame = 0; frame < layout.frames_per_page; ++frame) {
    const uint32_t frame_offset = frame * layout.frame_bytes;
    // The payload is read from the padded image at the page offset plus the frame offset.
    if (!link.SendFrame(page_offset, frame_offset, padded.data() + page_offset + frame_offset)) return false;
    // The count runs across pages, so with 64 frames per page, page 2 frame 0 reports 129. A
    // resent page reports the same numbers again.
    meter.FrameSent(page * layout.frames_per_page + frame + 1);
  }
  return true;
}

bool Commit(uint32_t page_offset, const PageLayout& layout, LoaderLink& link) {
  for (int attempt = 0; attempt < layout.commit_attempts; ++attempt) {
    const LinkAnswer answer = link.CommitPage(page_offset, layout.PageBytes());
    if (answer == LinkAnswer::kConfirmed) return true;
    if (answer == LinkAnswer::kFailed) return false;
  }
  // Running out of attempts with only kNotYet answers fails the page.
  return false;
}

// Writes one page until the loader holds all its frames, then commits it.
bool WritePage(const std::vector<uint8_t>& padded, uint32_t page, const PageLayout& layout, LoaderLink& link,
               ProgressMeter& meter) {
  const uint32_t page_offset = page * layout.PageBytes();
  for (int attempt = 0; attempt < layout.page_attempts; ++attempt) {
    if (!SendPage(padded, page, layout, link, meter)) return false;
    const LinkAnswer status = link.ReadPageStatus(page_offset);
    if (status == LinkAnswer::kFailed) return false;
    // Once the loader confirms the page, the commit's result ends the page with no further
    // resends.
    if (status == LinkAnswer::kConfirmed) return Commit(page_offset, layout, link);
  }
  return false;
}

}  // namespace

std::vector<uint8_t> PaddedImage(const std::vector<uint8_t>& image, const PageLayout& layout) {
  // The size rounds up to whole pages, so 1000 bytes with 2048-byte pages give one page, and an
  // empty image gives none.
  const size_t pages = (image.size() + layout.PageBytes() - 1) / layout.PageBytes();
  // The tail past the image end is filled with 0xFF.
  std::vector<uint8_t> padded(pages * layout.PageBytes(), 0xFF);
  std::copy(image.begin(), image.end(), padded.begin());
  return padded;
}

bool WritePages(const std::vector<uint8_t>& padded, uint32_t image_length, const PageLayout& layout,
                LoaderLink& link, UpgradeHost& host) {
  ProgressMeter meter(image_length, layout.frame_bytes, host);
  // The page count comes from the padded size, which PaddedImage makes a whole number of pages.
  const uint32_t pages = static_cast<uint32_t>(padded.size() / layout.PageBytes());
  for (uint32_t page = 0; page < pages; ++page) {
    if (!WritePage(padded, page, layout, link, meter)) return false;
  }
  return true;
}

}  // namespace px::devices::firmware
