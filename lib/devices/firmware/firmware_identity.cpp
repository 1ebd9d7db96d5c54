/*
 * Finds the identification block in a plain firmware image and turns it into a PX_FIRMWARE_DEF.
 * FindIdentification scans for the first signature that has room for the name marker before it and
 * the 14 identity bytes after it. DescribeFirmware sums the image and copies the identity bytes.
 * It then fills the model and sensor names from the caller's lookup tables, and the name text from
 * the bytes stored before the block. Name fields are always terminated and cut to 31 units.
 */
#include "devices/firmware/firmware_identity.h"

#include <cstring>

namespace px::devices::firmware {
namespace {

constexpr uint8_t kSignature[4] = {0x0C, 0x12, 0x03, 0x05};
constexpr uint8_t kNameMarker = 0x12;
// Images newer than this revision with a model number past the model table carry
// their product name 40 bytes before the signature.
constexpr uint8_t kLongNameRevision = 54;
constexpr uint8_t kLongNameModel = 40;

uint16_t Sum16(const uint8_t* image, size_t length) {
  uint16_t sum = 0;
  // The sum wraps at 16 bits; for example, 0xFFFF plus 2 gives 1.
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint16_t>(sum + image[i]);
  return sum;
}

// Writes `prefix` and then `text` (up to its terminator or `length` units) into a
// name field, cut to leave room for the terminator.
template <class Unit>
void WriteName(PX_CHAR (&field)[kNameCapacity], const char16_t* prefix, const Unit* text, size_t length) {
  size_t used = 0;
  // The condition used + 1 < kNameCapacity keeps one unit for the terminator, so at most 31 units
  // are written.
  for (; *prefix != 0 && used + 1 < kNameCapacity; ++prefix) field[used++] = static_cast<PX_CHAR>(*prefix);
  for (size_t i = 0; i < length && text[i] != 0 && used + 1 < kNameCapacity; ++i) {
    field[used++] = static_cast<PX_CHAR>(text[i]);
  }
  field[used] = 0;
}

void WriteTableName(PX_CHAR (&field)[kNameCapacity], const char16_t* prefix, NameLookup table, uint8_t index) {
  const char16_t* row = table(index);
  // A null row, past the table's end, leaves the field unchanged, and DescribeFirmware zeroed it.
  if (row != nullptr) WriteName(field, prefix, row, kNameCapacity);
}

void WriteNameText(PX_FIRMWARE_DEF* firmware, const uint8_t* image, size_t position) {
  // There is no name text unless the bytes 20 and 19 before the signature both hold the marker.
  if (image[position - kNameMarkerDistance] != kNameMarker || image[position - kNameMarkerDistance + 1] != kNameMarker) {
    return;
  }
  // The long form takes 20 units from 40 bytes before the signature, with the sensor prefix, and
  // position >= 40 keeps that read inside the image. Revision 55 with model 40 takes this form,
  // while revision 54 falls to the short one.
  if (firmware->revision > kLongNameRevision && firmware->model_id >= kLongNameModel &&
      position >= kLongNameDistance) {
    WriteName(firmware->name_text, SensorPrefix(firmware->sensor_index), image + position - kLongNameDistance,
              kLongNameLength);
  } else {
    // The short form is the 16 bytes just before the signature, without a prefix.
    WriteName(firmware->name_text, u"", image + position - kShortNameLength, kShortNameLength);
  }
}

}  // namespace

// "L" for the sensors of laser-class mice, "B" for the others that have one.
const char16_t* SensorPrefix(uint8_t sensor_index) {
  switch (sensor_index) {
    case 3:
    case 5:
      return u"L";
    case 1:
    case 2:
    case 4:
      return u"B";
    default:
      return u"";
  }
}

size_t FindIdentification(const uint8_t* image, size_t length) {
  // The scan starts at 20 so the marker check never reads before the image, and it stops where the
  // 14 block bytes still fit. A 34-byte image has exactly one candidate, position 20.
  if (length < kNameMarkerDistance + kBlockLength) return 0;
  for (size_t position = kNameMarkerDistance; position + kBlockLength <= length; ++position) {
    if (std::memcmp(image + position, kSignature, sizeof(kSignature)) == 0) return position;
  }
  return 0;
}

PX_FIRMWARE_DEF DescribeFirmware(const uint8_t* image, size_t length, NameLookup models, NameLookup sensors) {
  PX_FIRMWARE_DEF firmware{};
  firmware.length = static_cast<uint32_t>(length);
  firmware.checksum = Sum16(image, length);
  const size_t position = FindIdentification(image, length);
  // A match is never at position 0, because the scan starts at 20.
  if (position == 0) {
    firmware.no_identification = 1;
    return firmware;
  }
  const uint8_t* block = image + position;
  firmware.revision = block[5];
  firmware.byte13 = block[13];
  firmware.model_id = block[4];
  firmware.sensor_index = block[6];
  firmware.byte9 = block[9];
  firmware.byte8 = block[8];
  firmware.byte10 = block[10];
  firmware.byte7 = block[7];
  // Only the low five bits of byte 12 are kept.
  firmware.byte12 = block[12] & 0x1F;
  // The model name carries the sensor prefix, so sensor 3 puts "L" before the model row.
  WriteTableName(firmware.model_name, SensorPrefix(firmware.sensor_index), models, firmware.model_id);
  WriteTableName(firmware.sensor_name, u"", sensors, firmware.sensor_index);
  WriteNameText(&firmware, image, position);
  return firmware;
}

}  // namespace px::devices::firmware
