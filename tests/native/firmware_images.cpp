/*
 * Builds test firmware: filled images with an identification block at a chosen place, a name
 * marker and short name before that block, and numbered model and sensor name tables looked up by
 * index.
 */
#include "firmware_images.h"

#include <string>

namespace px::test {
namespace {

constexpr size_t kModelRows = 40;
constexpr size_t kSensorRows = 7;

std::vector<std::u16string> NumberedRows(size_t count, const char* stem) {
  std::vector<std::u16string> rows;
  for (size_t i = 0; i < count; ++i) {
    const std::string name = stem + std::to_string(i);
    rows.emplace_back(name.begin(), name.end());
  }
  return rows;
}

}  // namespace

// The fill stays in 0x40 to 0x7F, so it never holds 0x0C, the first signature byte; a block near
// the end is cut off at the last byte.
std::vector<uint8_t> ImageWithBlock(size_t length, size_t position, const ImageIdentity& identity) {
  std::vector<uint8_t> image(length);
  for (size_t i = 0; i < length; ++i) image[i] = static_cast<uint8_t>(0x40 + i % 0x40);
  if (position == 0) return image;
  const uint8_t block[14] = {0x0C, 0x12, 0x03, 0x05, identity.model, identity.revision, identity.sensor,
                             0xA7, 0xA8, 0xA9, 0xAA, 0xAB, static_cast<uint8_t>(0xE0 | identity.controller),
                             identity.build};
  for (size_t i = 0; i < sizeof(block) && position + i < length; ++i) image[position + i] = block[i];
  return image;
}

// Needs position >= 20; the 16 name bytes are zeroed first, so a shorter text is zero-padded.
void AddShortName(std::vector<uint8_t>* image, size_t position, const char* text) {
  (*image)[position - 20] = 0x12;
  (*image)[position - 19] = 0x12;
  for (size_t i = 0; i < 16; ++i) (*image)[position - 16 + i] = 0;
  for (size_t i = 0; i < 16 && text[i] != 0; ++i) (*image)[position - 16 + i] = static_cast<uint8_t>(text[i]);
}

// Rows are built on the first call, and an index past the last row gives nullptr.
const char16_t* TestModels(size_t index) {
  static const std::vector<std::u16string> rows = NumberedRows(kModelRows, "Model ");
  return index < rows.size() ? rows[index].c_str() : nullptr;
}

const char16_t* TestSensors(size_t index) {
  static const std::vector<std::u16string> rows = NumberedRows(kSensorRows, "Sensor ");
  return index < rows.size() ? rows[index].c_str() : nullptr;
}

}  // namespace px::test
