/*
 * Turns virtual key codes into display names. Letters and digits map to their own character, 0x60
 * to 0x69 to "Num 0" to "Num 9", and 0x70 to 0x87 to "F1" to "F24". Other codes go through a fixed
 * table, and any code left over becomes "Key 0x" plus two upper-case hex digits. CombinationName
 * joins these names with " + " across a press list.
 */
#include "config/key_names.h"

#include <cstdio>

namespace px::config {
namespace {

struct NamedKey {
  uint8_t code;
  const char16_t* name;
};

// The scan is linear and the first match wins. Left and right modifier codes share the plain
// names, so 0xA2 and 0x11 both give "Ctrl".
constexpr NamedKey kNamedKeys[] = {
    {0x08, u"Backspace"}, {0x09, u"Tab"},        {0x0D, u"Enter"},      {0x10, u"Shift"},     {0x11, u"Ctrl"},
    {0x12, u"Alt"},       {0x13, u"Pause"},      {0x14, u"Caps Lock"},  {0x1B, u"Esc"},       {0x20, u"Space"},
    {0x21, u"Page Up"},   {0x22, u"Page Down"},  {0x23, u"End"},        {0x24, u"Home"},      {0x25, u"Left"},
    {0x26, u"Up"},        {0x27, u"Right"},      {0x28, u"Down"},       {0x2C, u"Print Screen"}, {0x2D, u"Insert"},
    {0x2E, u"Delete"},    {0x5B, u"Win"},        {0x5C, u"Win"},        {0x5D, u"Application"}, {0x6A, u"Num *"},
    {0x6B, u"Num +"},     {0x6D, u"Num -"},      {0x6E, u"Num ."},      {0x6F, u"Num /"},     {0x90, u"Num Lock"},
    {0x91, u"Scroll Lock"}, {0xA0, u"Shift"},    {0xA1, u"Shift"},      {0xA2, u"Ctrl"},      {0xA3, u"Ctrl"},
    {0xA4, u"Alt"},       {0xA5, u"Alt"},        {0xBA, u";"},          {0xBB, u"="},         {0xBC, u","},
    {0xBD, u"-"},         {0xBE, u"."},          {0xBF, u"/"},          {0xC0, u"`"},         {0xDB, u"["},
    {0xDC, u"\\"},        {0xDD, u"]"},          {0xDE, u"'"},
};

}  // namespace

Text KeyName(uint8_t virtual_key) {
  if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z')) {
    return Text(1, static_cast<char16_t>(virtual_key));
  }
  if (virtual_key >= 0x60 && virtual_key <= 0x69) return u"Num " + Text(1, static_cast<char16_t>(u'0' + virtual_key - 0x60));
  if (virtual_key >= 0x70 && virtual_key <= 0x87) {
    // The number is built digit by digit: 0x7B gives 12, so "F" then '1' then '2'. Below 10 only
    // the units digit is added.
    const int number = virtual_key - 0x70 + 1;
    Text name = u"F";
    if (number >= 10) name.push_back(static_cast<char16_t>(u'0' + number / 10));
    name.push_back(static_cast<char16_t>(u'0' + number % 10));
    return name;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == virtual_key) return key.name;
  }
  char text[16];
  std::snprintf(text, sizeof(text), "Key 0x%02X", virtual_key);
  return Text(text, text + std::char_traits<char>::length(text));
}

Text CombinationName(const uint8_t* press, size_t length) {
  Text name;
  // Index 0 is skipped and the first zero byte ends the combination, so a length of 0 or 1, or a
  // zero at index 1, yields empty text.
  for (size_t i = 1; i < length && press[i] != 0; ++i) {
    if (!name.empty()) name += u" + ";
    name += KeyName(press[i]);
  }
  return name;
}

}  // namespace px::config
