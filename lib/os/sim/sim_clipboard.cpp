/*
 * Keeps one process-wide simulated clipboard in memory behind a single mutex. Every change,
 * whether from the program, from a test posing as another program, or from Reset, goes through
 * PutLocked. PutLocked swaps in the new blocks and owner, drops any image and advances the
 * sequence number. While SetBusy holds it busy, reads and the program's own writes fail, but a
 * foreign copy still lands. After a change the lock is released before the simulated windows are
 * told, so a listener may read the clipboard at once.
 */
#include "os/sim/sim_clipboard.h"

#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

// Registered formats take ids from here on, as on Windows.
constexpr os::ClipboardFormat kFirstRegisteredFormat = 0xC000;

}  // namespace

os::ClipboardFormat SimClipboard::RegisterFormat(const os::Text& name) {
  if (name.empty()) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  auto found = registered_.find(name);
  if (found != registered_.end()) return found->second;
  // The first new name gets 0xC000, the next 0xC001, and so on. A repeated name gets its old id
  // back, and ids are handed out again only after Reset clears the map.
  const os::ClipboardFormat format = kFirstRegisteredFormat + static_cast<os::ClipboardFormat>(registered_.size());
  registered_[name] = format;
  return format;
}

uint32_t SimClipboard::SequenceNumber() {
  std::lock_guard<std::mutex> hold(lock_);
  return sequence_;
}

std::vector<os::ClipboardFormat> SimClipboard::Formats() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::ClipboardFormat> formats;
  if (busy_) return formats;
  if (has_image_) formats.push_back(os::kClipboardBitmap);
  for (const os::ClipboardBlock& block : blocks_) formats.push_back(block.format);
  return formats;
}

bool SimClipboard::Read(os::ClipboardFormat format, size_t max_bytes, std::vector<uint8_t>* bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  if (busy_) return false;
  for (const os::ClipboardBlock& block : blocks_) {
    if (block.format != format) continue;
    // Only the first block of the format counts; one larger than max_bytes fails whole rather than
    // being cut short.
    if (block.bytes.size() > max_bytes) return false;
    *bytes = block.bytes;
    return true;
  }
  return false;
}

bool SimClipboard::Replace(const std::vector<os::ClipboardBlock>& blocks, os::WindowId owner) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (busy_) return false;
    PutLocked(blocks, owner);
  }
  Sim().windows.ClipboardChanged();
  return true;
}

bool SimClipboard::PutImage(const os::PixelImage& image, os::WindowId owner) {
  if (image.width <= 0 || image.height <= 0) return false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (busy_) return false;
    PutLocked({}, owner);
    has_image_ = true;
    image_ = image;
  }
  Sim().windows.ClipboardChanged();
  return true;
}

void SimClipboard::PutFromOtherProgram(const std::vector<os::ClipboardBlock>& blocks) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    PutLocked(blocks, 0);
  }
  Sim().windows.ClipboardChanged();
}

void SimClipboard::SetBusy(bool busy) {
  std::lock_guard<std::mutex> hold(lock_);
  busy_ = busy;
}

bool SimClipboard::Image(os::PixelImage* image) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!has_image_) return false;
  *image = image_;
  return true;
}

os::WindowId SimClipboard::Owner() {
  std::lock_guard<std::mutex> hold(lock_);
  return owner_;
}

void SimClipboard::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  busy_ = false;
  PutLocked({}, 0);
  registered_.clear();
}

void SimClipboard::PutLocked(const std::vector<os::ClipboardBlock>& blocks, os::WindowId owner) {
  blocks_ = blocks;
  owner_ = owner;
  has_image_ = false;
  image_ = {};
  // Starts at 1, so the first change reads 2; Reset advances it too rather than rewinding it.
  ++sequence_;
}

// Never destroyed, like the simulated platform.
SimClipboard& Clipboards() {
  static SimClipboard* clipboard = new SimClipboard;
  return *clipboard;
}

}  // namespace px::sim

namespace px::os {

ClipboardPort& Clipboard() { return sim::Clipboards(); }

}  // namespace px::os
