// Where the web services live and how transfers are bounded. Every value has a shipped
// default and can be replaced without a rebuild by an environment variable:
//
//   PXLIB_TRANSLATE_HOST           host[:port] of the translation service
//   PXLIB_SUMMARY_HOST             host[:port] of the summary service
//   PXLIB_SUMMARY_PATH             path of the summary endpoint
//   PXLIB_SUMMARY_TOKEN            bearer token of the summary service (never logged)
//   PXLIB_CA_BUNDLE                PEM file of trusted authorities for private deployments;
//                                  unset: the system's trust store
//   PXLIB_HTTP_CONNECT_TIMEOUT_MS  connection time-out
//   PXLIB_HTTP_TIMEOUT_MS          time-out of a whole transfer
//
// Values are read again on every call, so a change applies to the next request.
#pragma once

#include <string>

namespace px::translate {

struct WebSettings {
  std::string translate_host = "translate.googleapis.com";
  std::string summary_host = "summary.pointcraft.invalid";
  std::string summary_path = "/openai";
  std::string summary_token = "0000";
  std::string ca_bundle;
  long connect_timeout_ms = 10000;
  long timeout_ms = 30000;
};

// The defaults with every variable that is set and valid applied; an invalid value
// (a time-out that is not a positive number of milliseconds) keeps the default.
WebSettings CurrentWebSettings();

// A host name, IPv4 address or bracketed IPv6 address, with an optional port: nothing
// that could change the path, the user or the scheme of the URL it is put into.
bool IsServiceHost(const std::string& host);

// An absolute path without white space, query or fragment.
bool IsServicePath(const std::string& path);

}  // namespace px::translate
