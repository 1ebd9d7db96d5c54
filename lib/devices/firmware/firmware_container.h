// Firmware files: a container (a 12-byte header and a scrambled image) or a plain
// image. The header is the magic 0x121855AA, a check word (0: the image must carry
// an identification block) and a reserved word, all little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "devices/firmware/firmware_settings.h"

namespace px::devices::firmware {

constexpr uint32_t kContainerMagic = 0x121855AA;
constexpr size_t kContainerHeaderSize = 12;
// The largest image the library takes: the size of its image buffer.
constexpr size_t kImageCapacity = 131072;

enum class LoadResult {
  kLoaded,
  kUnreadable,       // the file could not be opened or read
  kTruncatedHeader,  // the magic is there, the rest of the header is not
  kTooLarge,         // the image does not fit the image buffer
  kEmpty,            // no image bytes
};

struct FirmwareImage {
  std::vector<uint8_t> bytes;  // the plain image
  bool from_container = false;
  // Plain images, and containers whose check word is 0, must carry an
  // identification block.
  bool identification_required = true;
};

// XORs byte i with key[i mod 42] and with i mod 256. Applied twice it gives the
// original bytes back, so it both scrambles and unscrambles.
void Scramble(uint8_t* bytes, size_t length, const ScrambleKey& key);

// Reads a file's bytes or a host's buffer into `image`.
LoadResult ReadFirmware(const uint8_t* data, size_t length, const ScrambleKey& key, FirmwareImage* image);

// The largest file the library reads: a container of the largest image.
constexpr size_t kLargestFile = kContainerHeaderSize + kImageCapacity;

// Reads the file at `path`, never more than `largest_file` bytes and one: a longer
// file is too large.
LoadResult ReadFirmwareFile(const std::filesystem::path& path, const ScrambleKey& key, FirmwareImage* image,
                            size_t largest_file = kLargestFile);

// A container holding `image` scrambled with `key`.
std::vector<uint8_t> BuildContainer(const uint8_t* image, size_t length, uint32_t check_word,
                                    const ScrambleKey& key);

}  // namespace px::devices::firmware
