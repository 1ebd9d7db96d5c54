/*
 * Builds the web settings from the shipped defaults and the environment, reading every variable
 * again on each call. Also checks hosts and paths by their characters before they go into a URL.
 */
#include "translate/web_settings.h"

#include <cstdlib>

namespace px::translate {
namespace {

constexpr long kMaxTimeoutMs = 10 * 60 * 1000;

void ReadText(const char* name, std::string* value) {
  const char* configured = std::getenv(name);
  if (configured != nullptr && *configured != 0) *value = configured;
}

void ReadMilliseconds(const char* name, long* value) {
  const char* configured = std::getenv(name);
  if (configured == nullptr || *configured == 0) return;
  char* end = nullptr;
  const long number = std::strtol(configured, &end, 10);
  // The whole value must be a decimal number with nothing after it, from 1 to 600000 ms. For
  // example, "5000ms", "0" or "-5" each leave the default unchanged.
  if (*end == 0 && number > 0 && number <= kMaxTimeoutMs) *value = number;
}

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == ':' || c == '[' || c == ']';
}

}  // namespace

WebSettings CurrentWebSettings() {
  WebSettings settings;
  ReadText("PXLIB_TRANSLATE_HOST", &settings.translate_host);
  ReadText("PXLIB_SUMMARY_HOST", &settings.summary_host);
  ReadText("PXLIB_SUMMARY_PATH", &settings.summary_path);
  ReadText("PXLIB_SUMMARY_TOKEN", &settings.summary_token);
  ReadText("PXLIB_CA_BUNDLE", &settings.ca_bundle);
  ReadMilliseconds("PXLIB_HTTP_CONNECT_TIMEOUT_MS", &settings.connect_timeout_ms);
  ReadMilliseconds("PXLIB_HTTP_TIMEOUT_MS", &settings.timeout_ms);
  return settings;
}

bool IsServiceHost(const std::string& host) {
  if (host.empty()) return false;
  for (char c : host) {
    if (!IsHostCharacter(c)) return false;
  }
  return true;
}

bool IsServicePath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes, space, DEL and every non-ASCII byte are refused along with ? and #. This
    // keeps a query, a fragment or a line break out of the request.
    if (byte <= 0x20 || byte >= 0x7F || c == '?' || c == '#') return false;
  }
  return true;
}

}  // namespace px::translate
