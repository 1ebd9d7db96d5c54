// The translation client: one request to the web translation endpoint per call, with
// the target language the translator popup keeps here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/platform.h"
#include "translate/web_settings.h"

namespace px::translate {

// Longest text, trimmed of white space, that is sent for translation.
constexpr size_t kMaxTranslatedLength = 1000;
constexpr int kLanguageCount = 4;

// The target language index, 0 to 3 ("en", "ja", "zh-TW", "zh-CN"); initially 0.
int TargetLanguage();
// False, and nothing changed, for an index outside 0 to 3.
bool SetTargetLanguage(int index);
const char* LanguageCode(int index);

// Letters, digits and !'()*-._~ stay, a blank becomes '+', every other byte "%xx"
// with lower-case hexadecimal digits.
std::string UrlEncode(std::string_view bytes);

// The complete request URL for `text` on `host`.
std::string TranslationUrl(const std::string& host, int language, const os::Text& text);

// The concatenated sentences of a translation answer; nothing when the answer has
// another shape.
std::optional<os::Text> ParseTranslation(std::string_view answer);

// The translation of `text`, or "_ERR_LEN" (too long) or "_ERR" (no usable answer).
os::Text Translate(const os::Text& text, const WebSettings& settings);

}  // namespace px::translate
