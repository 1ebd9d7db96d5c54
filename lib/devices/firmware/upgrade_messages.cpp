/*
 * Builds the texts of the upgrade's message boxes as os::Text from fixed UTF-16 strings and
 * formatted numbers. The ASCII output of snprintf and to_string is widened into UTF-16 one char at
 * a time. ConfirmationText compares the file's revision and build with the device's, then picks
 * one of three closing questions and where the gap goes on the two version lines.
 */
#include "devices/firmware/upgrade_messages.h"

#include <cstdio>
#include <string>

namespace px::devices::firmware {
namespace {

os::Text Ascii(const char* text) {
  os::Text result;
  // Each char is widened as it is, which is right only for ASCII; every number formatted here is
  // ASCII.
  for (; *text != 0; ++text) result.push_back(static_cast<char16_t>(*text));
  return result;
}

os::Text TwoDecimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.2f", value);
  return Ascii(buffer);
}

os::Text Decimal(unsigned value) { return Ascii(std::to_string(value).c_str()); }

os::Text Hex4(uint16_t value) {
  char buffer[8];
  // Four upper-case hex digits with leading zeros; for example, 0x1A becomes 001A.
  std::snprintf(buffer, sizeof(buffer), "%04X", value);
  return Ascii(buffer);
}

// "<label><revision> build <build><gap>, checksum:<checksum>"
os::Text VersionLine(const char16_t* label, unsigned revision, unsigned build, const char16_t* gap,
                     uint16_t checksum) {
  // For example, revision 3, build 12, an empty gap and checksum 0x1A2B give the label followed by
  // "3 build 12, checksum:1A2B".
  return label + Decimal(revision) + u" build " + Decimal(build) + gap + u", checksum:" + Hex4(checksum);
}

int CompareVersions(const DeviceFirmware& current, const PX_FIRMWARE_DEF& file) {
  // The revision decides first, and the build (byte13 on the file side) decides only when the
  // revisions are equal. For example, a file at revision 3 build 0 against a device at revision 2
  // build 9 gives 1.
  if (file.revision != current.revision) return file.revision > current.revision ? 1 : -1;
  if (file.byte13 != current.build) return file.byte13 > current.build ? 1 : -1;
  return 0;
}

}  // namespace

const char16_t kFileErrorText[] = u"檔案錯誤!";
const char16_t kControllerMismatchText[] = u"IC不符!";
const char16_t kNoLinkText[] = u"未偵測到連線";

os::Text LoadFailureText(LoadResult result, uint32_t limit) {
  // Every failure other than kTooLarge gets the generic file-error text; only kTooLarge shows the
  // limit.
  if (result != LoadResult::kTooLarge) return kFileErrorText;
  return u"檔案過大! (最大 " + Decimal(limit) + u" 位元組)";
}

os::Text SensorMismatchText(const os::Text& device_sensor, const os::Text& file_sensor) {
  return u"裝置Sensor: " + device_sensor + u"\n檔案適用Sensor: " + file_sensor + u"\n\nSensor不符!!";
}

os::Text ModelMismatchText(const os::Text& device_model, const os::Text& file_model) {
  return u"裝置: " + device_model + u"\n檔案適用機種: " + file_model + u"\n\n機種不符!!";
}

os::Text ConfirmationText(const DeviceFirmware& current, const PX_FIRMWARE_DEF& file) {
  const int comparison = CompareVersions(current, file);
  // The older-device wording puts the gap before the comma on the file's line.
  const char16_t* current_gap = comparison < 0 ? u"" : u" ";
  const char16_t* file_gap = comparison < 0 ? u" " : u"";
  const os::Text lines = VersionLine(u"原本版本:", current.revision, current.build, current_gap, current.checksum) +
                         u"\n" + VersionLine(u"檔案版本:", file.revision, file.byte13, file_gap,
                                             static_cast<uint16_t>(file.checksum));
  // A positive comparison means the file is newer, zero means the same version, and negative means
  // the device is newer.
  if (comparison > 0) return lines + u"\n\n確認更新嗎?";
  if (comparison == 0) return lines + u"\n\n版本相同, 確認更新嗎?";
  return lines + u"\n\n裝置版本較新, 確認更新成舊版嗎?";
}

os::Text CompletedText(double seconds) {
  // The seconds are printed with two decimals; for example, 12.3456 becomes 12.35.
  return u"更新完成，請將裝置電源關閉再重開。\n共花費 " + TwoDecimals(seconds) + u" 秒";
}

}  // namespace px::devices::firmware
