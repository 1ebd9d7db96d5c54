// Writing an image into a device's loader page by page: the frames of a page, the
// loader's count of frames received, and the commit of each page. The families'
// loaders differ in their frames (a LoaderLink each) and their page layout.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/firmware/upgrade_host.h"

namespace px::devices::firmware {

struct PageLayout {
  uint32_t frame_bytes;      // image bytes per frame
  uint32_t frames_per_page;  // frames of one page
  uint32_t max_image;        // the longest image the loader's offsets can address
  int page_attempts;         // writes of one page before the upgrade is abandoned
  int commit_attempts;       // commit requests of one page before it is abandoned

  uint32_t PageBytes() const { return frame_bytes * frames_per_page; }
};

enum class LinkAnswer {
  kFailed,   // the device could not be reached
  kNotYet,   // the page is incomplete, or the commit is not confirmed yet
  kConfirmed,
};

// One device's loader. Offsets are byte offsets: of the page in the image, of the
// frame in its page.
class LoaderLink {
 public:
  virtual ~LoaderLink() = default;
  // Sends one frame and then pauses as the loader needs; false when it could not be sent.
  virtual bool SendFrame(uint32_t page_offset, uint32_t frame_offset, const uint8_t* data) = 0;
  // Confirmed when the loader holds every frame of the page.
  virtual LinkAnswer ReadPageStatus(uint32_t page_offset) = 0;
  virtual LinkAnswer CommitPage(uint32_t page_offset, uint32_t page_length) = 0;
};

// The image padded with 0xFF to whole pages.
std::vector<uint8_t> PaddedImage(const std::vector<uint8_t>& image, const PageLayout& layout);

// Writes every page of `image` (already padded) and reports progress to the host:
// after every tenth frame and whenever it passes 99.6 %, of the `image_length` bytes
// of the real image. A page whose frames did not all arrive is written again. False
// when the device could not be reached or a page or commit ran out of attempts.
bool WritePages(const std::vector<uint8_t>& padded, uint32_t image_length, const PageLayout& layout,
                LoaderLink& link, UpgradeHost& host);

}  // namespace px::devices::firmware
