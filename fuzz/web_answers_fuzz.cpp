// Feeds any bytes, as a web service's answer, to the translation and summary parsers,
// and checks that a parsed text never holds a lone surrogate.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "translate/summary.h"
#include "translate/translator.h"

namespace {

void CheckPairs(const px::os::Text& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
    if (low) std::abort();
    if (high && (++i == text.size() || text[i] < 0xDC00 || text[i] > 0xDFFF)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  if (const auto translation = px::translate::ParseTranslation(answer)) CheckPairs(*translation);
  if (const auto summary = px::translate::ParseSummary(answer)) CheckPairs(*summary);
  return 0;
}
