// The action codes (the "type" of a function) that the settings program treats apart.
#pragma once

#include <cstdint>

namespace px::config {

constexpr uint8_t kTypeSwallow = 0;       // the button does nothing
constexpr uint8_t kTypeKeys = 2;          // a key list; what a custom key becomes
constexpr uint8_t kTypeWheel = 6;         // wheel steps; the scroll pair
constexpr uint8_t kTypeMagnifier = 20;    // offered from Windows 10 on
constexpr uint8_t kTypeTranslator = 22;   // offered only with its capture keys
constexpr uint8_t kTypeApplication = 41;  // a program path in "url"
constexpr uint8_t kTypeCustomKey = 254;   // a key combination the user enters
constexpr uint8_t kTypeDefault = 255;     // the button's own behaviour

}  // namespace px::config
