/*
 * Turns raw bytes into a firmware image, and an image back into a container. ReadFirmwareFile
 * reads at most one byte past its limit, so a longer file shows up as too large. ReadFirmware then
 * detects the container magic, strips the 12-byte header, unscrambles the image and records
 * whether an identification block is required. BuildContainer writes the header and scrambles the
 * image with the same Scramble, which undoes itself.
 */
#include "devices/firmware/firmware_container.h"

#include <algorithm>
#include <fstream>

namespace px::devices::firmware {
namespace {

// Little-endian: the bytes AA 55 18 12 give 0x121855AA.
uint32_t ReadWord(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void AppendWord(std::vector<uint8_t>* bytes, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<uint8_t>(word >> shift));
}

// Fewer than 4 bytes cannot hold the magic, so such data is treated as a plain image.
bool StartsWithMagic(const uint8_t* data, size_t length) { return length >= 4 && ReadWord(data) == kContainerMagic; }

}  // namespace

void Scramble(uint8_t* bytes, size_t length, const ScrambleKey& key) {
  // Index i counts from the start of the image, not the file, so ReadFirmware and BuildContainer
  // both pass the image's first byte. For example, i = 43 XORs with key[1] and with 43.
  for (size_t i = 0; i < length; ++i) bytes[i] ^= key[i % kKeyLength] ^ static_cast<uint8_t>(i);
}

LoadResult ReadFirmware(const uint8_t* data, size_t length, const ScrambleKey& key, FirmwareImage* image) {
  const bool container = StartsWithMagic(data, length);
  if (container && length < kContainerHeaderSize) return LoadResult::kTruncatedHeader;
  const size_t offset = container ? kContainerHeaderSize : 0;
  const size_t image_length = length - offset;
  // Both a container of exactly 12 bytes and a zero-length plain buffer are empty.
  if (image_length == 0) return LoadResult::kEmpty;
  if (image_length > kImageCapacity) return LoadResult::kTooLarge;
  image->bytes.assign(data + offset, data + length);
  image->from_container = container;
  // The check word at bytes 4 to 7 is read only for containers, which at this point hold at least
  // 12 bytes.
  image->identification_required = !container || ReadWord(data + 4) == 0;
  if (container) Scramble(image->bytes.data(), image->bytes.size(), key);
  return LoadResult::kLoaded;
}

LoadResult ReadFirmwareFile(const std::filesystem::path& path, const ScrambleKey& key, FirmwareImage* image,
                            size_t largest_file) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return LoadResult::kUnreadable;
  // The buffer is one byte longer than the smaller of the caller's limit and kLargestFile. With
  // the default limit that is 131085 bytes.
  std::vector<uint8_t> bytes(std::min(largest_file, kLargestFile) + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.bad()) return LoadResult::kUnreadable;
  bytes.resize(static_cast<size_t>(file.gcount()));
  // A count above the limit means the file was longer. For example, with a 32 KB limit up to 32769
  // bytes are read, and 32769 is refused.
  if (bytes.size() > largest_file) return LoadResult::kTooLarge;
  return ReadFirmware(bytes.data(), bytes.size(), key, image);
}

std::vector<uint8_t> BuildContainer(const uint8_t* image, size_t length, uint32_t check_word,
                                    const ScrambleKey& key) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kContainerHeaderSize + length);
  AppendWord(&bytes, kContainerMagic);
  AppendWord(&bytes, check_word);
  AppendWord(&bytes, 0);
  bytes.insert(bytes.end(), image, image + length);
  // Only the image is scrambled; the header stays plain.
  Scramble(bytes.data() + kContainerHeaderSize, length, key);
  return bytes;
}

}  // namespace px::devices::firmware
