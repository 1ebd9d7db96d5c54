// The summary service: the text goes out in a small JSON request with a bearer token,
// the summary comes back as the answer's "message".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/platform.h"
#include "translate/web_settings.h"

namespace px::translate {

// {"msg":<text>,"type":"summary","vendor":"zelsoft"}: compact, names in order,
// non-ASCII characters as plain UTF-8.
std::string SummaryRequestBody(const os::Text& text);

// The answer's "message" member; nothing when the answer has another shape.
std::optional<os::Text> ParseSummary(std::string_view answer);

// The summary of `text`; nothing when the service gave none (unreachable, refused, or an
// answer of another shape).
std::optional<os::Text> RequestSummary(const os::Text& text, const WebSettings& settings);

// The summary of `text`, or `text` trimmed of white space when there is none.
os::Text Summarize(const os::Text& text, const WebSettings& settings);

}  // namespace px::translate
