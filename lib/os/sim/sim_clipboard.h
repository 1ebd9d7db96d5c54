// The simulated clipboard: blocks held in memory, a sequence number that counts the
// changes, and a switch that makes it busy as if another program held it open.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "os/clipboard.h"

namespace px::sim {

class SimClipboard : public os::ClipboardPort {
 public:
  os::ClipboardFormat RegisterFormat(const os::Text& name) override;
  uint32_t SequenceNumber() override;
  std::vector<os::ClipboardFormat> Formats() override;
  bool Read(os::ClipboardFormat format, size_t max_bytes, std::vector<uint8_t>* bytes) override;
  bool Replace(const std::vector<os::ClipboardBlock>& blocks, os::WindowId owner) override;
  bool PutImage(const os::PixelImage& image, os::WindowId owner) override;

  // What another program does when it copies: replaces the blocks.
  void PutFromOtherProgram(const std::vector<os::ClipboardBlock>& blocks);
  // While busy, every open fails, as when another program holds the clipboard.
  void SetBusy(bool busy);
  // The image that PutImage put last, if the clipboard still holds it.
  bool Image(os::PixelImage* image);
  os::WindowId Owner();
  // Empty, not busy, nothing registered.
  void Reset();

 private:
  void PutLocked(const std::vector<os::ClipboardBlock>& blocks, os::WindowId owner);

  std::mutex lock_;
  bool busy_ = false;
  uint32_t sequence_ = 1;
  os::WindowId owner_ = 0;
  std::vector<os::ClipboardBlock> blocks_;
  bool has_image_ = false;
  os::PixelImage image_;
  std::map<os::Text, os::ClipboardFormat> registered_;
};

SimClipboard& Clipboards();

}  // namespace px::sim
