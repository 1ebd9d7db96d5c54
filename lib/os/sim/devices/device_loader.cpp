/*
 * Each frame lands in a map for the current page, keyed by its offset, and a repeated offset
 * replaces the earlier frame. Commit copies that page into memory, growing memory with 0xFF, and
 * empties the map. Finish then sums the first bytes of memory and keeps them as the image when the
 * sum matches. Frame always reads frame_bytes bytes from data.
 */
#include "os/sim/devices/device_loader.h"

namespace px::sim {

DeviceLoader::DeviceLoader(uint32_t frame_bytes) : frame_bytes_(frame_bytes) {}

bool DeviceLoader::Frame(uint32_t offset, const uint8_t* data) {
  // drop_in_ counts down, and the frame that brings it to zero is lost and not counted;
  // DropFrame(2) loses the second frame from now.
  if (drop_in_ > 0 && --drop_in_ == 0) return false;
  ++frames_received_;
  page_[offset] = std::vector<uint8_t>(data, data + frame_bytes_);
  return true;
}

void DeviceLoader::Commit(uint32_t page_offset, uint32_t page_length) {
  if (memory_.size() < page_offset + page_length) memory_.resize(page_offset + page_length, 0xFF);
  for (const auto& [offset, bytes] : page_) {
    // Bytes past page_length are clipped, so a frame at an offset beyond the page writes nothing.
    for (uint32_t i = 0; i < bytes.size() && offset + i < page_length; ++i) memory_[page_offset + offset + i] = bytes[i];
  }
  page_.clear();
  ++commits_;
}

void DeviceLoader::Finish(uint32_t length, uint16_t sum) {
  finished_ = true;
  active_ = false;
  // A length beyond memory leaves sum_matched_ and the image as they were.
  if (length > memory_.size()) return;
  uint16_t actual = 0;
  for (uint32_t i = 0; i < length; ++i) actual = static_cast<uint16_t>(actual + memory_[i]);
  sum_matched_ = actual == sum;
  if (sum_matched_) image_.assign(memory_.begin(), memory_.begin() + length);
}

bool DeviceLoader::TakeStatusFailure() {
  // This fails only while a page has frames, and only once for each FailStatusRead.
  if (!fail_status_ || page_.empty()) return false;
  fail_status_ = false;
  return true;
}

}  // namespace px::sim
