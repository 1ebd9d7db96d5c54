#include "translate/http_post.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "pxlib.h"
#include "translate/utf8_text.h"

namespace px::translate {
namespace {

// libcurl's global state is set up once, by the first transfer, and kept for the life
// of the process: setting it up and tearing it down around every call would race with
// a transfer running on another thread. A failed set-up is tried again next time.
bool CurlReady() {
  static std::mutex lock;
  static bool ready = false;
  std::lock_guard<std::mutex> hold(lock);
  if (!ready) ready = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
  return ready;
}

struct Transfer {
  const std::string* body = nullptr;
  size_t sent = 0;
  std::string answer;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = std::min(size * count, transfer->body->size() - transfer->sent);
  std::memcpy(buffer, transfer->body->data() + transfer->sent, length);
  transfer->sent += length;
  return length;
}

// Answering less than was offered aborts the transfer.
size_t WriteAnswer(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  if (length > kMaxAnswerBytes - transfer->answer.size()) return 0;
  try {
    transfer->answer.append(data, length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// A token with a line break would end the header early and start another one.
bool IsHeaderValue(const char* value) { return std::strpbrk(value, "\r\n") == nullptr; }

// With a token: the JSON type and the bearer authorization. Without one, an empty
// "Content-Type:" line, which removes the type libcurl would otherwise add to a POST.
HeaderList RequestHeaders(const char* bearer_token) {
  if (bearer_token == nullptr) return HeaderList(curl_slist_append(nullptr, "Content-Type:"));
  curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
  if (list == nullptr) return nullptr;
  const std::string authorization = std::string("Authorization: Bearer ") + bearer_token;
  curl_slist* longer = curl_slist_append(list, authorization.c_str());
  if (longer == nullptr) curl_slist_free_all(list);
  return HeaderList(longer);
}

bool Configure(CURL* handle, const std::string& url, curl_slist* headers, Transfer* transfer,
               const WebSettings& settings) {
  bool ok = curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, settings.timeout_ms) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadBody) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_READDATA, transfer) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body->size())) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteAnswer) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, transfer) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
  if (ok && !settings.ca_bundle.empty()) {
    // A private authority seldom publishes revocation lists; Schannel would refuse
    // every certificate it issued without this. Other TLS back ends ignore it.
    ok = curl_easy_setopt(handle, CURLOPT_CAINFO, settings.ca_bundle.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT)) ==
             CURLE_OK;
  }
  return ok;
}

}  // namespace

std::string HttpPost(const std::string& url, const std::string& body, const char* bearer_token,
                     const WebSettings& settings) {
  if (bearer_token != nullptr && !IsHeaderValue(bearer_token)) return {};
  if (!CurlReady()) return {};
  CurlHandle handle(curl_easy_init());
  HeaderList headers = RequestHeaders(bearer_token);
  if (!handle || !headers) return {};
  Transfer transfer;
  transfer.body = &body;
  if (!Configure(handle.get(), url, headers.get(), &transfer, settings)) return {};
  if (curl_easy_perform(handle.get()) != CURLE_OK) return {};
  const size_t zero = transfer.answer.find('\0');
  if (zero != std::string::npos) transfer.answer.resize(zero);
  return std::move(transfer.answer);
}

}  // namespace px::translate

extern "C" PXLIB_API char* PX_HttpPost(const char* url, const char* body, const char* bearerToken) {
  using namespace px::translate;
  try {
    std::string answer;
    if (url != nullptr) answer = HttpPost(url, body != nullptr ? body : "", bearerToken, CurrentWebSettings());
    return NewExportedBytes(answer);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
