// The EEPROM image a PAR or gaming record keeps in its work buffers: `image` holds the
// bytes by address, `valid` one flag per address. Addresses 0 to 99 are never marked
// valid, so they are always read from the device.
#pragma once

#include <cstdint>
#include <functional>

namespace px::devices {

constexpr uint32_t kEepromCacheSize = 16 * 1024;
constexpr uint32_t kFirstCachedAddress = 100;

// The buffers of one record; null pointers for a record without a cache.
struct EepromCache {
  uint8_t* image;
  uint8_t* valid;

  // Copies the bytes when every one of them is cached; false (nothing copied) else.
  bool Read(uint32_t address, uint8_t* out, uint32_t length) const;
  // Keeps bytes read from or written to the device; marks those at 100 and above.
  void Store(uint32_t address, const uint8_t* bytes, uint32_t length);
};

// True when [address, address + length) is not empty and lies below `limit`, computed
// without wrapping.
bool RangeFits(uint32_t address, uint32_t length, uint32_t limit);

// True when [address, address + length) lies inside the 16 KB the cache covers.
inline bool FitsCache(uint32_t address, uint32_t length) { return RangeFits(address, length, kEepromCacheSize); }

// Reads `length` bytes in chunks of `chunk` bytes (at most 64). `read_chunk` fills a
// whole chunk from the device at an address; only the bytes still wanted are copied
// out of the last one.
using ChunkRead = std::function<bool(uint32_t address, uint8_t* chunk)>;
bool ReadInChunks(uint32_t address, uint8_t* out, uint32_t length, uint32_t chunk, const ChunkRead& read_chunk);

}  // namespace px::devices
