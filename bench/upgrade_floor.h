// What a firmware upgrade waits for by protocol, per loader: a 1 ms pause per frame,
// the commit's reply delay per page, and the fixed waits of the sequence. Shared by
// the benchmark on the simulated clock and the ratio taken in the Windows build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace px::bench {

constexpr uint32_t kFramePauseMs = 1;

struct LoaderCase {
  uint32_t image_length;
  uint32_t page_bytes;
  uint32_t frames_per_page;
  uint32_t commit_wait_ms;            // the commit's reply delay (PAR2403 takes it as a time-out: no wait)
  std::vector<uint32_t> fixed_waits;  // entry, start, before and after the final frame

  uint32_t Pages() const { return (image_length + page_bytes - 1) / page_bytes; }
  uint32_t Frames() const { return Pages() * frames_per_page; }

  uint64_t FloorMs() const {
    uint64_t floor = static_cast<uint64_t>(Frames()) * kFramePauseMs;
    floor += static_cast<uint64_t>(Pages()) * commit_wait_ms;
    for (uint32_t wait : fixed_waits) floor += wait;
    return floor;
  }
};

// PAR2801: entry reply delay 8, 150 after entry, 600 after start, 100 and 500 around
// the final frame. AIT, PAR2403 and the paired mouse: 150 after entry, 100 and 500
// around the final frame; the paired mouse's commits wait only for its echo. The
// image is the largest each loader takes unless `length` names another.
inline LoaderCase Par2801Case(uint32_t length = 65535) { return {length, 1792, 112, 40, {8, 150, 600, 100, 500}}; }
inline LoaderCase AitCase(uint32_t length = 131072) { return {length, 256, 64, 40, {150, 100, 500}}; }
inline LoaderCase Par2403Case(uint32_t length = 131072) { return {length, 2048, 64, 0, {150, 100, 500}}; }
inline LoaderCase PairedMouseCase(uint32_t length = 131072) { return {length, 1024, 64, 0, {150, 100, 500}}; }

// An image of `length` bytes whose identification block fits the device.
inline std::vector<uint8_t> ImageFor(uint32_t length, uint8_t model, uint8_t sensor, uint8_t controller) {
  std::vector<uint8_t> image(length);
  for (uint32_t i = 0; i < length; ++i) image[i] = static_cast<uint8_t>(0x40 + i % 0x40);
  const uint8_t block[14] = {0x0C, 0x12, 0x03, 0x05, model, 90, sensor, 0, 0, 0, 0, 0, controller, 1};
  std::copy(block, block + 14, image.begin() + 64);
  return image;
}

}  // namespace px::bench
