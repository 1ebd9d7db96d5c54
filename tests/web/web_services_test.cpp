// The web-service exports against the scripted HTTPS service on loopback
// (tests/web/loopback_https.py starts it around this program). The same cases run
// natively and, through PXLIB.dll, under Wine.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "pxlib.h"

namespace {

using nlohmann::json;

// Unset and empty variables both give "", so a saved setting that was unset is restored through
// SetEnv as removed.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// An empty value removes the variable.
void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  // _putenv_s with an empty value removes the variable, which matches the unsetenv branch below.
  _putenv_s(name, value.c_str());
#else
  if (value.empty()) {
    unsetenv(name);
  } else {
    // The last argument 1 replaces any existing value.
    setenv(name, value.c_str(), 1);
  }
#endif
}

bool RunsUnderWine() {
#ifdef _WIN32
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // ntdll exports wine_get_version only under Wine, so on real Windows this is false.
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// The caller owns each string the exports return. This copies it up to its first zero byte and
// frees it with delete[]; a null result fails the expectation and gives "".
std::string TakeBytes(char* bytes) {
  EXPECT_NE(bytes, nullptr);
  std::string copy = bytes != nullptr ? bytes : "";
  delete[] bytes;
  return copy;
}

std::u16string TakeText(PX_CHAR* text) {
  EXPECT_NE(text, nullptr);
  std::u16string copy;
  // Copies one unit at a time up to the first zero, converting each PX_CHAR to char16_t, so the
  // result has no terminator.
  for (const PX_CHAR* c = text; c != nullptr && *c != 0; ++c) copy.push_back(static_cast<char16_t>(*c));
  delete[] text;
  return copy;
}

// Copies unit by unit into the character type the exports take.
std::basic_string<PX_CHAR> Px(const std::u16string& text) { return {text.begin(), text.end()}; }

// The defaults send an empty body and a null token. The header test below shows that a null token
// sends neither Content-Type nor Authorization.
std::string Post(const std::string& url, const std::string& body = "", const char* token = nullptr) {
  return TakeBytes(PX_HttpPost(url.c_str(), body.c_str(), token));
}

// The target argument is always "EN", but in the tests below the tl= value in the query follows
// PX_SetTranslatorLanguage.
std::u16string Translate(const std::u16string& text) { return TakeText(PX_Translator(Px(text).c_str(), "EN")); }

std::u16string Summarize(const std::u16string& text) { return TakeText(PX_Summary(Px(text).c_str())); }

std::string Address(const char* port_variable, const std::string& target, const char* scheme = "https") {
  return std::string(scheme) + "://127.0.0.1:" + Env(port_variable) + target;
}

std::string Url(const std::string& target) { return Address("PX_TEST_HTTPS_PORT", target); }

// Gives lower-case digits with no separators, in the form of the service's body_hex, so "A\n"
// becomes "410a".
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (char c : bytes) {
    hex.push_back(kDigits[static_cast<unsigned char>(c) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(c) & 0xF]);
  }
  return hex;
}

// One request as the service recorded it.
struct Recorded {
  int count = 0;  // requests recorded so far, this one included
  // This holds the whole request line, such as "POST /echo?x=1&y=a%20b HTTP/1.1".
  std::string line;
  std::string path;
  std::string query;
  std::string body_hex;
  // If a header name is repeated, the last value wins.
  std::map<std::string, std::string> headers;
};

// These are the settings the tests change. SetUp saves them and TearDown restores them, so each
// test starts from the environment the launching script gave.
const char* const kSettings[] = {"PXLIB_TRANSLATE_HOST", "PXLIB_SUMMARY_HOST",    "PXLIB_SUMMARY_PATH",
                                 "PXLIB_SUMMARY_TOKEN",  "PXLIB_CA_BUNDLE",       "PXLIB_HTTP_TIMEOUT_MS",
                                 "PXLIB_HTTP_CONNECT_TIMEOUT_MS"};

class LoopbackService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Env("PX_TEST_HTTPS_PORT").empty()) << "run this program through tests/web/loopback_https.py";
    for (const char* name : kSettings) saved_[name] = Env(name);
    // Index 0 makes tl=en the starting language, which the translation tests expect.
    ASSERT_EQ(PX_SetTranslatorLanguage(0), 1);
    // Resets the service to its default answers in case an earlier test left a named answer
    // chosen.
    Choose("");
  }

  void TearDown() override {
    for (const auto& [name, value] : saved_) SetEnv(name.c_str(), value);
    // Control sets the test bundle itself, so this reset works even if the restored
    // PXLIB_CA_BUNDLE is untrusted.
    Choose("");
  }

  // A control request of the service, which the test authority always vouches for.
  static std::string Control(const std::string& target) {
    const std::string ca_bundle = Env("PXLIB_CA_BUNDLE");
    // This swaps in the test bundle for this one request, so control requests still succeed while
    // a test has set an untrusted bundle. Restoring a saved "" removes the variable again.
    SetEnv("PXLIB_CA_BUNDLE", Env("PX_TEST_CA_BUNDLE"));
    // Control requests also go through PX_HttpPost. The before/after checks below expect exactly
    // one more recorded request around a single Post, even though two Last calls surround it, so
    // control requests are not counted.
    std::string answer = Post(Url(target));
    SetEnv("PXLIB_CA_BUNDLE", ca_bundle);
    return answer;
  }

  // Answers every following request with the named answer; "" goes back to the defaults.
  static void Choose(const std::string& answer) { ASSERT_EQ(Control("/_answer?name=" + answer), "ok"); }

  static Recorded Last() {
    const json last = json::parse(Control("/_last"));
    Recorded recorded;
    recorded.count = last.at("count").get<int>();
    // A null request means nothing has been recorded yet; only the count is filled in then.
    if (last.at("request").is_null()) return recorded;
    const json& request = last.at("request");
    recorded.line = request.at("line").get<std::string>();
    recorded.path = request.at("path").get<std::string>();
    recorded.query = request.at("query").get<std::string>();
    recorded.body_hex = request.at("body_hex").get<std::string>();
    // Each header arrives as a [name, value] pair.
    for (const json& header : request.at("headers")) {
      recorded.headers[header.at(0).get<std::string>()] = header.at(1).get<std::string>();
    }
    return recorded;
  }

 private:
  std::map<std::string, std::string> saved_;
};

// ---------------------------------------------------------------------------
// PX_HttpPost

TEST_F(LoopbackService, PostSendsTheBodyAndTheHeadersOfItsToken) {
  // The string literal is split after "\x9f" so that the 'e' is not read as another hex digit of
  // that escape. The body is 21 bytes: multi-byte UTF-8, two control bytes and 0xFF, which must
  // all reach the service unchanged.
  const std::string body = "name=Gr\xc3\xbc\xc3\x9f" "e &\x01\x7f\xff end";
  struct Case {
    const char* token;
    std::map<std::string, std::string> headers;
  } cases[] = {
      {nullptr, {{"Accept", "*/*"}, {"Content-Length", "21"}}},
      {"", {{"Accept", "*/*"}, {"Content-Length", "21"}, {"Content-Type", "application/json"},
            {"Authorization", "Bearer "}}},
      {"4321", {{"Accept", "*/*"}, {"Content-Length", "21"}, {"Content-Type", "application/json"},
                {"Authorization", "Bearer 4321"}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.token != nullptr ? std::string("token \"") + c.token + "\"" : "null token");
    // The service echoes the body back, and the query is sent exactly as written, %20 included.
    EXPECT_EQ(Post(Url("/echo?x=1&y=a%20b"), body, c.token), body);
    const Recorded request = Last();
    EXPECT_EQ(request.line, "POST /echo?x=1&y=a%20b HTTP/1.1");
    EXPECT_EQ(request.body_hex, Hex(body));
    // The port changes from run to run, so the expected Host header is built here.
    c.headers["Host"] = "127.0.0.1:" + Env("PX_TEST_HTTPS_PORT");
    std::map<std::string, std::string> sent = request.headers;
    sent.erase("User-Agent");  // the Linux build's libcurl names itself, the Windows one does not
    EXPECT_EQ(sent, c.headers);
  }
}

TEST_F(LoopbackService, PostAnswersTheBodyUpToItsFirstZeroByteOrNothing) {
  struct Case {
    const char* target;
    std::string expected;
    // An empty value removes PXLIB_HTTP_TIMEOUT_MS, so only the "slow" case runs with a 300 ms
    // limit.
    const char* timeout_ms;
  } cases[] = {
      {"/answer/plain", "plain answer", ""},
      {"/answer/zero-byte", "{\"message\":\"before\"}", ""},
      {"/answer/error-page", "<html><body>Internal Server Error</body></html>", ""},
      {"/answer/empty", "", ""},
      {"/answer/redirect", "moved", ""},  // not followed
      {"/answer/at-cap", std::string(size_t{1} << 20, 'a'), ""},
      {"/answer/over-cap", "", ""},
      {"/answer/drop", "", ""},
      {"/answer/slow", "", "300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    SetEnv("PXLIB_HTTP_TIMEOUT_MS", c.timeout_ms);
    const int before = Last().count;
    EXPECT_EQ(Post(Url(c.target)), c.expected);
    // Each request reaches the service exactly once, even when the result is empty (drop, slow,
    // over-cap), so the empty results are not caused by a request that was never sent, and no
    // retry follows.
    EXPECT_EQ(Last().count, before + 1);
  }
}

TEST_F(LoopbackService, PostGivesUpOnAServerThatDoesNotStartItsHandshake) {
  // The server starts its handshake after a few seconds, unless the client has hung up.
  SetEnv("PXLIB_HTTP_CONNECT_TIMEOUT_MS", "300");
  const int before = Last().count;
  EXPECT_EQ(Post(Address("PX_TEST_LATE_TLS_PORT", "/answer/plain")), "");
  EXPECT_EQ(Last().count, before);
}

TEST_F(LoopbackService, PostRefusesServersItCannotTrust) {
  struct Case {
    const char* what;
    std::string url;
    std::string ca_bundle;
  } cases[] = {
      {"authority not trusted", Url("/answer/plain"), Env("PX_TEST_UNTRUSTED_CA")},
      {"certificate for another name", Address("PX_TEST_WRONG_NAME_PORT", "/answer/plain"), Env("PX_TEST_CA_BUNDLE")},
      {"plain HTTP", Address("PX_TEST_PLAIN_PORT", "/answer/plain", "http"), Env("PX_TEST_CA_BUNDLE")},
      // As shipped: no bundle setting, so the system's store, which knows nothing of the
      // test authority. A default that stopped checking would pass every case above.
      {"the shipped trust path", Url("/answer/plain"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the case with no bundle setting is skipped, and only under Wine.
    if (c.ca_bundle.empty() && RunsUnderWine()) {
      // Wine's Schannel leaves the certificate to its caller (its own HTTP clients check
      // it themselves) and accepts any: docs/real-windows-checks.md has this case.
      std::printf("the shipped trust path is checked on a real Windows machine, not under Wine\n");
      continue;
    }
    SetEnv("PXLIB_CA_BUNDLE", c.ca_bundle);
    const int before = Last().count;
    EXPECT_EQ(Post(c.url, "body", "4321"), "");
    // An unchanged count shows each connection was refused before any request was sent.
    EXPECT_EQ(Last().count, before) << "the request must not be sent";
  }
  // This goes back to the trusted bundle, so the next refusal can come only from the token.
  SetEnv("PXLIB_CA_BUNDLE", Env("PX_TEST_CA_BUNDLE"));
  const int before = Last().count;
  // A token containing CR LF would add a header line, so the call must give "" and send nothing.
  EXPECT_EQ(Post(Url("/echo"), "body", "12\r\nX-Injected: 1"), "") << "a token that would add a header";
  EXPECT_EQ(Last().count, before);

  SetEnv("PXLIB_CA_BUNDLE", Env("PX_TEST_UNTRUSTED_CA"));
  // Failures are reported differently: a translation gives "_ERR", while a summary falls back to
  // its input trimmed of surrounding whitespace.
  EXPECT_EQ(Translate(u"hello"), u"_ERR");
  EXPECT_EQ(Summarize(u" hello "), u"hello");
}

TEST_F(LoopbackService, UnreachableServiceGivesTheFailureAnswers) {
  const std::string closed = "127.0.0.1:" + Env("PX_TEST_CLOSED_PORT");
  // The closed port makes every export fail to connect. The expected failure answers match those
  // for an untrusted server.
  SetEnv("PXLIB_TRANSLATE_HOST", closed);
  SetEnv("PXLIB_SUMMARY_HOST", closed);
  EXPECT_EQ(Post("https://" + closed + "/", "body", ""), "");
  EXPECT_EQ(Translate(u"word"), u"_ERR");
  EXPECT_EQ(Summarize(u"  word \t\n"), u"word");
}

TEST_F(LoopbackService, HostSettingsCannotChangeThePath) {
  const std::string service = "127.0.0.1:" + Env("PX_TEST_HTTPS_PORT");
  // A host setting with a path or query appended is refused outright: the unchanged count shows no
  // request was sent, and each export gives its failure answer.
  SetEnv("PXLIB_TRANSLATE_HOST", service + "/answer/translation?");
  SetEnv("PXLIB_SUMMARY_HOST", service + "/answer/summary?");
  const int before = Last().count;
  EXPECT_EQ(Translate(u"word"), u"_ERR");
  EXPECT_EQ(Summarize(u" word "), u"word");
  EXPECT_EQ(Last().count, before);
}

TEST_F(LoopbackService, TwoThreadsPostingAtOnceGetTheirOwnAnswers) {
  // The service answers "/pair" only once both requests have arrived.
  std::string answers[2];
  // The service answers only once both requests are open, so each thread getting back its own body
  // shows the two calls overlap without mixing up their answers.
  std::thread first([&] { answers[0] = Post(Url("/pair"), "first body"); });
  std::thread second([&] { answers[1] = Post(Url("/pair"), "second body"); });
  first.join();
  second.join();
  EXPECT_EQ(answers[0], "first body");
  EXPECT_EQ(answers[1], "second body");
}

// ---------------------------------------------------------------------------
// PX_Translator

TEST_F(LoopbackService, TranslationRequestAndSeveralSentences) {
  // "sentences" answers in several segments, and the result joins them into one string.
  Choose("sentences");
  EXPECT_EQ(Translate(u"Hello. How are you?"), u"Bonjour. Comment allez-vous ?");
  const Recorded request = Last();
  // The text goes in the query with '+' for spaces and lower-case escapes such as %3f, and the
  // body stays empty. Content-Type and "Bearer " are sent just as for an empty token.
  EXPECT_EQ(request.line, "POST /translate_a/single?client=gtx&sl=auto&tl=en&dt=t&q=Hello.+How+are+you%3f HTTP/1.1");
  EXPECT_EQ(request.body_hex, "");
  EXPECT_EQ(request.headers.at("Content-Type"), "application/json");
  EXPECT_EQ(request.headers.at("Authorization"), "Bearer ");
}

// Each UTF-16 text is converted to UTF-8 and every byte percent-encoded in lower case. For
// example, é (U+00E9) becomes bytes C3 A9, so "%c3%a9", and the emoji's surrogate pair becomes
// four bytes. Letters, digits and !'()*-._~ stay as they are, and space becomes '+'.
TEST_F(LoopbackService, TranslationTextIsEncodedByteByByte) {
  struct Case {
    std::u16string text;
    std::string encoded;
  } cases[] = {
      {u"a b&c", "a+b%26c"},
      {u"é", "%c3%a9"},
      {u"  padded\t", "++padded%09"},
      {u"!'()*-._~09azAZ", "!'()*-._~09azAZ"},
      {u"日本 😀", "%e6%97%a5%e6%9c%ac+%f0%9f%98%80"},
      {u"/?=#%+", "%2f%3f%3d%23%25%2b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translate(c.text), u"Bonjour le monde [en]");
    EXPECT_EQ(Last().query, "client=gtx&sl=auto&tl=en&dt=t&q=" + c.encoded) << c.encoded;
  }
}

TEST_F(LoopbackService, TranslationLengthCountsTheTrimmedText) {
  const std::u16string longest = u"  " + std::u16string(1000, u'x') + u"\n";
  // The text is 1003 characters, only 1000 after trimming, so it is accepted, yet its untrimmed
  // whitespace is still sent as "++" and "%0a".
  EXPECT_EQ(Translate(longest), u"Bonjour le monde [en]");
  EXPECT_EQ(Last().query, "client=gtx&sl=auto&tl=en&dt=t&q=++" + std::string(1000, 'x') + "%0a");

  const int before = Last().count;
  // With 1001 characters there is no whitespace to trim, so "_ERR_LEN" comes back without any
  // request being made.
  EXPECT_EQ(Translate(std::u16string(1001, u'x')), u"_ERR_LEN");
  EXPECT_EQ(Last().count, before) << "no request for a text that is too long";
}

TEST_F(LoopbackService, TranslationOfTheLongestNonLatinText) {
  // 1000 characters of three UTF-8 bytes each: 9000 characters in the query.
  EXPECT_EQ(Translate(std::u16string(1000, u'語')), u"Bonjour le monde [en]");
  std::string encoded;
  // Builds the expected query: '語' is the UTF-8 bytes E8 AA 9E, escaped as "%e8%aa%9e" for each of
  // the 1000 characters.
  for (int i = 0; i < 1000; ++i) encoded += "%e8%aa%9e";
  EXPECT_EQ(Last().query, "client=gtx&sl=auto&tl=en&dt=t&q=" + encoded);
}

TEST_F(LoopbackService, TranslationAsksForTheChosenLanguage) {
  const std::string codes[] = {"en", "ja", "zh-TW", "zh-CN"};
  // Indexes 0 to 3 map in order to en, ja, zh-TW and zh-CN, and the service echoes the chosen code
  // in brackets.
  for (int index = 0; index < 4; ++index) {
    ASSERT_EQ(PX_SetTranslatorLanguage(index), 1);
    EXPECT_EQ(Translate(u"x"), u"Bonjour le monde [" + std::u16string(codes[index].begin(), codes[index].end()) + u"]");
    EXPECT_EQ(Last().query, "client=gtx&sl=auto&tl=" + codes[index] + "&dt=t&q=x");
  }
  ASSERT_EQ(PX_SetTranslatorLanguage(2), 1);
  // Indexes 4 and -1 return 0, and the query below shows the last accepted index, 2, still
  // applies.
  EXPECT_EQ(PX_SetTranslatorLanguage(4), 0);
  EXPECT_EQ(PX_SetTranslatorLanguage(-1), 0);
  EXPECT_EQ(Translate(u"x"), u"Bonjour le monde [zh-TW]");
  EXPECT_EQ(Last().query, "client=gtx&sl=auto&tl=zh-TW&dt=t&q=x") << "a refused index keeps the language";
}

TEST_F(LoopbackService, TranslationOfAnUnusableAnswerIsAnError) {
  // The "summary" answer, valid for PX_Summary, is also an error when it comes back to a
  // translation.
  for (const char* answer : {"error-page", "not-json", "empty", "drop", "summary"}) {
    Choose(answer);
    EXPECT_EQ(Translate(u"hello"), u"_ERR") << answer;
  }
}

// ---------------------------------------------------------------------------
// PX_Summary

TEST_F(LoopbackService, SummaryRequestAndNonAsciiAnswer) {
  const std::u16string text = u" Grüße, 世界 \"quoted\" ";
  // Unlike the translation length check, the summary request keeps the text untrimmed, with its
  // quotes escaped inside the JSON body. By default it uses path /openai and token "0000".
  EXPECT_EQ(Summarize(text), u"Résumé: 要約です");
  Recorded request = Last();
  EXPECT_EQ(request.line, "POST /openai HTTP/1.1");
  EXPECT_EQ(request.body_hex, Hex("{\"msg\":\" Grüße, 世界 \\\"quoted\\\" \",\"type\":\"summary\",\"vendor\":\"zelsoft\"}"));
  EXPECT_EQ(request.headers.at("Content-Type"), "application/json");
  EXPECT_EQ(request.headers.at("Authorization"), "Bearer 0000");

  // Both settings are changed after a call has already been made and take effect on the next one,
  // so they are read per call.
  SetEnv("PXLIB_SUMMARY_TOKEN", "4321");
  SetEnv("PXLIB_SUMMARY_PATH", "/v2/summary");
  Choose("summary");
  EXPECT_EQ(Summarize(u"text"), u"Résumé: 要約です");
  request = Last();
  EXPECT_EQ(request.path, "/v2/summary");
  EXPECT_EQ(request.headers.at("Authorization"), "Bearer 4321");
}

TEST_F(LoopbackService, SummaryWithoutAUsableAnswerIsTheTrimmedText) {
  for (const char* answer : {"error-page", "not-json", "empty", "drop", "translation"}) {
    Choose(answer);
    // Every unusable answer, including a translation's, falls back to the input with its tabs and
    // spaces trimmed.
    EXPECT_EQ(Summarize(u"\t word  "), u"word") << answer;
  }
}

}  // namespace
