/*
 * Builds the summary service's JSON request, posts it over HTTPS with the configured bearer token,
 * and turns the answer's "message" back into text. Summarize falls back to the trimmed input
 * whenever RequestSummary gives nothing, and PX_Summary exports that result.
 */
#include "translate/summary.h"

#include <new>
#include <nlohmann/json.hpp>

#include "pxlib.h"
#include "translate/http_post.h"
#include "translate/utf8_text.h"

namespace px::translate {

using nlohmann::json;

std::string SummaryRequestBody(const os::Text& text) {
  json body = json::object();
  body["msg"] = Utf8FromText(text);
  body["type"] = "summary";
  body["vendor"] = "zelsoft";
  return body.dump();
}

std::optional<os::Text> ParseSummary(std::string_view answer) {
  try {
    const json parsed = json::parse(answer.begin(), answer.end());
    // parse throws on malformed or empty input, which is what HttpPost returns on failure; at and
    // get_ref throw when "message" is missing or not a string. All of these land in the catch.
    return TextFromUtf8(parsed.at("message").get_ref<const std::string&>());
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

std::optional<os::Text> RequestSummary(const os::Text& text, const WebSettings& settings) {
  // A host or path that fails these checks sends nothing and counts as no summary.
  if (!IsServiceHost(settings.summary_host) || !IsServicePath(settings.summary_path)) return std::nullopt;
  const std::string url = "https://" + settings.summary_host + settings.summary_path;
  return ParseSummary(HttpPost(url, SummaryRequestBody(text), settings.summary_token.c_str(), settings));
}

os::Text Summarize(const os::Text& text, const WebSettings& settings) {
  return RequestSummary(text, settings).value_or(TrimWhiteSpace(text));
}

}  // namespace px::translate

extern "C" PXLIB_API PX_CHAR* PX_Summary(const PX_CHAR* text) {
  using namespace px::translate;
  try {
    return NewExportedText(Summarize(WholeText(text), CurrentWebSettings()));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
