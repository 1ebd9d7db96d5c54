/*
 * Builds a query URL carrying the percent-encoded UTF-8 text and the target language code, posts
 * it with an empty body, and joins the translated sentences from the JSON answer. The target
 * language is one process-wide atomic, read on each Translate call. Failures come back as marker
 * strings rather than as errors.
 */
#include "translate/translator.h"

#include <atomic>
#include <new>
#include <nlohmann/json.hpp>

#include "pxlib.h"
#include "translate/http_post.h"
#include "translate/utf8_text.h"

namespace px::translate {
namespace {

using nlohmann::json;

const os::Text kErrorMarker = u"_ERR";
const os::Text kTooLongMarker = u"_ERR_LEN";

// Atomic because the popup's window thread sets it while helper threads read it in Translate.
std::atomic<int> target_language{0};

bool IsUnreserved(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         byte == '!' || byte == '\'' || byte == '(' || byte == ')' || byte == '*' || byte == '-' || byte == '.' ||
         byte == '_' || byte == '~';
}

// Only a JSON number equal to 0 matches, never a string or an array.
bool IsZero(const json& value) { return value.is_number() && value == 0; }

}  // namespace

int TargetLanguage() { return target_language; }

bool SetTargetLanguage(int index) {
  if (index < 0 || index >= kLanguageCount) return false;
  target_language = index;
  return true;
}

const char* LanguageCode(int index) {
  static const char* const kCodes[kLanguageCount] = {"en", "ja", "zh-TW", "zh-CN"};
  return kCodes[index];
}

std::string UrlEncode(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string encoded;
  encoded.reserve(bytes.size() * 3);
  // Each byte is handled alone, so "é" (C3 A9 in UTF-8) gives "%c3%a9" and "&" gives "%26".
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      encoded.push_back(c);
    } else if (byte == ' ') {
      encoded.push_back('+');
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0xF]);
    }
  }
  return encoded;
}

std::string TranslationUrl(const std::string& host, int language, const os::Text& text) {
  return "https://" + host + "/translate_a/single?client=gtx&sl=auto&tl=" + LanguageCode(language) +
         "&dt=t&q=" + UrlEncode(Utf8FromText(text));
}

// The answer is an array whose first element lists the sentences; each sentence is an
// array whose first element is the translated text.
std::optional<os::Text> ParseTranslation(std::string_view answer) {
  try {
    const json parsed = json::parse(answer.begin(), answer.end());
    const json& sentences = parsed.at(0);
    // A 0 in place of the first sentence, or of its text, means no translation.
    if (IsZero(sentences.at(0)) || IsZero(sentences.at(0).at(0))) return std::nullopt;
    os::Text translation;
    for (const json& sentence : sentences) translation += TextFromUtf8(sentence.at(0).get_ref<const std::string&>());
    return translation;
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

os::Text Translate(const os::Text& text, const WebSettings& settings) {
  // Measured after trimming, so surrounding white space never makes a text too long, but the
  // untrimmed text is what gets sent.
  if (TrimWhiteSpace(text).size() > kMaxTranslatedLength) return kTooLongMarker;
  if (!IsServiceHost(settings.translate_host)) return kErrorMarker;
  const std::string answer = HttpPost(TranslationUrl(settings.translate_host, TargetLanguage(), text), "", "", settings);
  return ParseTranslation(answer).value_or(kErrorMarker);
}

}  // namespace px::translate

extern "C" PXLIB_API PX_CHAR* PX_Translator(const PX_CHAR* text, const char* /*ignored*/) {
  using namespace px::translate;
  try {
    return NewExportedText(Translate(WholeText(text), CurrentWebSettings()));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// 1 when accepted; 0 for an index outside 0 to 3, with the language unchanged.
extern "C" PXLIB_API int PX_SetTranslatorLanguage(int index) { return px::translate::SetTargetLanguage(index) ? 1 : 0; }
