/*
 * Serves EEPROM reads from a record's cached image, keeps what was read or written, and splits a
 * device read into fixed-size chunks. Read succeeds only when every byte of the range has its
 * valid flag set. Store copies every byte but flags only those from kFirstCachedAddress up. Both
 * check the range against the 16 KB image with RangeFits before touching the buffers.
 */
#include "devices/operations/eeprom_cache.h"

#include <algorithm>
#include <cstring>

namespace px::devices {
namespace {

// Size of the stack buffer each chunk lands in, so `chunk` must not exceed it.
constexpr uint32_t kLargestChunk = 64;

}  // namespace

bool EepromCache::Read(uint32_t address, uint8_t* out, uint32_t length) const {
  // Example: address 98 with length 4 is refused because 98 is below 100, even when 100 and 101
  // are cached.
  if (image == nullptr || address < kFirstCachedAddress || !RangeFits(address, length, kEepromCacheSize)) {
    return false;
  }
  for (uint32_t i = 0; i < length; ++i) {
    if (!valid[address + i]) return false;
  }
  std::memcpy(out, image + address, length);
  return true;
}

void EepromCache::Store(uint32_t address, const uint8_t* bytes, uint32_t length) {
  if (image == nullptr || !RangeFits(address, length, kEepromCacheSize)) return;
  std::memcpy(image + address, bytes, length);
  for (uint32_t i = 0; i < length; ++i) {
    if (address + i >= kFirstCachedAddress) valid[address + i] = 1;
  }
}

bool RangeFits(uint32_t address, uint32_t length, uint32_t limit) {
  // Subtracting instead of adding avoids wrapping. Address 16380 with length 0xFFFFFFF0 fails
  // because the length exceeds 16384 − 16380 = 4.
  return length > 0 && address < limit && length <= limit - address;
}

bool ReadInChunks(uint32_t address, uint8_t* out, uint32_t length, uint32_t chunk, const ChunkRead& read_chunk) {
  uint8_t bytes[kLargestChunk];
  for (uint32_t done = 0; done < length;) {
    if (!read_chunk(address + done, bytes)) return false;
    // Example: length 100 with chunk 64 reads two chunks and copies 64, then 36 bytes. Each
    // read_chunk call still fills a whole chunk.
    const uint32_t wanted = std::min(chunk, length - done);
    std::memcpy(out + done, bytes, wanted);
    done += wanted;
  }
  return true;
}

}  // namespace px::devices
