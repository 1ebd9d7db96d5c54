// One HTTPS POST per call on libcurl: no connection, handle or cookie survives a call.
#pragma once

#include <cstddef>
#include <string>

#include "translate/web_settings.h"

namespace px::translate {

// Answers longer than this abort the transfer.
constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

// Posts `body` to `url` (https only, redirects not followed, the server's certificate
// and host name checked) and returns the answer up to its first zero byte, whatever
// the HTTP status. Any failure gives an empty answer. With a token, the request
// carries "Content-Type: application/json" and "Authorization: Bearer <token>";
// without one, no Content-Type at all.
std::string HttpPost(const std::string& url, const std::string& body, const char* bearer_token,
                     const WebSettings& settings);

}  // namespace px::translate
