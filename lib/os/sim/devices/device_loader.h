// The loader of a virtual device: it takes an image in pages of frames, counts the
// frames of the page it is filling, commits pages into its memory and keeps the image
// when the final frame names its length and sum. It can be told to lose frames and to
// fail a status read, the way real loaders misbehave.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace px::sim {

class DeviceLoader {
 public:
  explicit DeviceLoader(uint32_t frame_bytes);

  void Enter() { active_ = true; }
  bool Active() const { return active_; }
  // A data frame at `offset` in the current page; false when it was lost.
  bool Frame(uint32_t offset, const uint8_t* data);
  // Frames of the current page received so far.
  uint32_t FramesInPage() const { return static_cast<uint32_t>(page_.size()); }
  // Copies the current page into memory at `page_offset`.
  void Commit(uint32_t page_offset, uint32_t page_length);
  // Ends the upgrade; the image is kept when the sum over `length` bytes matches.
  void Finish(uint32_t length, uint16_t sum);

  // --- Controls
  // The `nth` data frame from now (1 = the next one) is lost.
  void DropFrame(int nth) { drop_in_ = nth; }
  // The next status read while a page is being filled fails.
  void FailStatusRead() { fail_status_ = true; }
  // True (once) when a status read must fail now.
  bool TakeStatusFailure();

  // --- Observations
  bool Finished() const { return finished_; }
  bool SumMatched() const { return sum_matched_; }
  const std::vector<uint8_t>& Image() const { return image_; }
  int FramesReceived() const { return frames_received_; }
  int Commits() const { return commits_; }

 private:
  uint32_t frame_bytes_;
  bool active_ = false;
  std::map<uint32_t, std::vector<uint8_t>> page_;
  std::vector<uint8_t> memory_;
  std::vector<uint8_t> image_;
  int drop_in_ = 0;
  bool fail_status_ = false;
  bool finished_ = false;
  bool sum_matched_ = false;
  int frames_received_ = 0;
  int commits_ = 0;
};

}  // namespace px::sim
