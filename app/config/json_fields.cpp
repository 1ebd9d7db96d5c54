/*
 * Reads integers, text and function definitions out of JSON leniently, and writes them back in the
 * string forms the settings files use. Every integer read is clamped to the int32 range, whether
 * the member is an integer, a float, or a decimal or "0x" hex string. Other types, missing keys
 * and non-objects read as 0 or as empty text. Strings of 8192 bytes or more count as empty. The
 * writers produce hex and decimal strings that IntegerValue reads back.
 */
#include "config/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace px::config {
namespace {

constexpr size_t kMaxTextBytes = 8192;
constexpr size_t kMaxHexDigits = 8;
constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Hexadecimal through the library's reader, which takes every hex digit of the text.
int32_t HexValue(const std::string& text) {
  // Counts the hex digits after the "0x" prefix; more than eight, as in "0x123456789", gives
  // 2147483647 without calling the library.
  const size_t digits = static_cast<size_t>(std::count_if(text.begin() + 2, text.end(), IsHexDigit));
  if (digits > kMaxHexDigits) return static_cast<int32_t>(kHigh);
  // Each byte is widened to one UTF-16 unit for the library's reader.
  std::u16string wide(text.begin(), text.end());
  return PX_MISC_Hex2Dec(reinterpret_cast<const PX_CHAR*>(wide.c_str()));
}

int32_t DecimalValue(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  // One optional sign, then digits up to the first non-digit: "12ab" gives 12, and "" or "-" gives
  // 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at 2147483648 keeps the sum from overflowing and still lets "-2147483648" read
    // exactly; "99999999999" reads as 2147483647.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), kHigh + 1);
  }
  return static_cast<int32_t>(std::clamp<int64_t>(negative ? -value : value, kLow, kHigh));
}

int32_t StringValue(const std::string& text) {
  if (text.size() >= kMaxTextBytes) return 0;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return HexValue(text);
  return DecimalValue(text);
}

void ReadByteList(const Json& define, const char* key, uint8_t (&bytes)[256]) {
  std::fill(std::begin(bytes), std::end(bytes), 0);
  const auto found = define.find(key);
  if (found == define.end() || !found->is_array()) return;
  // At most 256 values are read and the rest are ignored; the cast keeps the low 8 bits, so 300
  // becomes 44 and "0x1b" becomes 27.
  const size_t count = std::min<size_t>(found->size(), sizeof(bytes));
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(IntegerValue((*found)[i]));
}

}  // namespace

int32_t IntegerValue(const Json& value) {
  if (value.is_number_integer()) {
    // Unsigned integers above INT32_MAX are capped at it.
    if (value.is_number_unsigned()) return static_cast<int32_t>(std::min<uint64_t>(value.get<uint64_t>(), kHigh));
    return static_cast<int32_t>(std::clamp<int64_t>(value.get<int64_t>(), kLow, kHigh));
  }
  if (value.is_number_float()) {
    // Truncates toward zero, so -2.7 reads as -2, before clamping.
    const double number = std::trunc(value.get<double>());
    if (std::isnan(number)) return 0;
    return static_cast<int32_t>(std::clamp<double>(number, static_cast<double>(kLow), static_cast<double>(kHigh)));
  }
  if (value.is_string()) return StringValue(value.get_ref<const std::string&>());
  return 0;
}

int32_t ReadInteger(const Json& object, const char* key) {
  if (!object.is_object()) return 0;
  const auto found = object.find(key);
  return found == object.end() ? 0 : IntegerValue(*found);
}

int32_t ReadClamped(const Json& object, const char* key, int32_t low, int32_t high) {
  return std::clamp(ReadInteger(object, key), low, high);
}

std::string ReadUtf8(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return {};
  const std::string& text = found->get_ref<const std::string&>();
  return text.size() >= kMaxTextBytes ? std::string() : text;
}

Text ReadText(const Json& object, const char* key) { return Utf16FromUtf8(ReadUtf8(object, key)); }

const Json* ObjectAt(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found != object.end() && found->is_object() ? &*found : nullptr;
}

void ReadFunctionDefine(const Json& define, PX_FUNCTION_DEF* function) {
  *function = PX_FUNCTION_DEF{};
  if (!define.is_object()) return;
  // Only the low 8 bits survive the cast: -1 becomes 255 (kTypeDefault).
  function->type = static_cast<uint8_t>(ReadInteger(define, "type"));
  ReadByteList(define, "press", function->press);
  ReadByteList(define, "release", function->release);
  CopyToField(ReadText(define, "url"), function->url);
}

Text NameForLanguage(const Json* names, int language) {
  if (names == nullptr) return {};
  Text name = ReadText(*names, std::to_string(language).c_str());
  // An empty or missing current-language name falls back to "1033".
  if (name.empty()) name = ReadText(*names, "1033");
  return name;
}

std::string Hex2(uint32_t value) {
  char text[16];
  // Values wider than a byte print in full: 0x1234 gives "0x1234".
  std::snprintf(text, sizeof(text), "0x%02x", value);
  return text;
}

std::string Hex4(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%04x", value);
  return text;
}

Json ByteList(const uint8_t* bytes, size_t count) {
  size_t used = count;
  while (used > 1 && bytes[used - 1] == 0) --used;
  Json list = Json::array();
  for (size_t i = 0; i < std::max<size_t>(used, 1); ++i) list.push_back(Hex2(count == 0 ? 0 : bytes[i]));
  return list;
}

Json FunctionDefineJson(const PX_FUNCTION_DEF& function) {
  Json define = Json::object();
  define["type"] = std::to_string(function.type);
  define["press"] = ByteList(function.press, sizeof(function.press));
  define["release"] = ByteList(function.release, sizeof(function.release));
  define["url"] = Utf8FromUtf16(FieldText(function.url));
  return define;
}

}  // namespace px::config
