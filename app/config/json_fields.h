// The value rules shared by the settings program's JSON files.
//
// Integers: a JSON number (fraction dropped) or a string, hexadecimal after "0x" or
// "0X", else decimal with an optional sign, read up to the first other character.
// Missing keys and values of another JSON type read as 0. Results are clamped to the
// 32-bit range. Texts: a string of 8192 bytes or more, or a value of another type,
// reads as empty.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "config/text.h"
#include "pxlib.h"

namespace px::config {

using Json = nlohmann::json;

int32_t ReadInteger(const Json& object, const char* key);
int32_t IntegerValue(const Json& value);

// An integer clamped into [low, high] before it is stored in a narrow field.
int32_t ReadClamped(const Json& object, const char* key, int32_t low, int32_t high);

Text ReadText(const Json& object, const char* key);
std::string ReadUtf8(const Json& object, const char* key);

// The member `key` when it is an object, else null.
const Json* ObjectAt(const Json& object, const char* key);

// "function_define": "type" (low 8 bits), "press" and "release" (at most 256
// elements, low 8 bits each), "url" (cut to the field).
void ReadFunctionDefine(const Json& define, PX_FUNCTION_DEF* function);

// A name from a "function_name" object: the entry of `language`, else "1033".
Text NameForLanguage(const Json* names, int language);

// Text forms of the files the program writes.
std::string Hex2(uint32_t value);  // "0x%02x"
std::string Hex4(uint32_t value);  // "0x%04x"
// A byte list up to its last non-zero byte, at least one element, each "0x%02x".
Json ByteList(const uint8_t* bytes, size_t count);
Json FunctionDefineJson(const PX_FUNCTION_DEF& function);

}  // namespace px::config
