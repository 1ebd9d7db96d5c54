// The pieces of the web services that need no network: texts, URL encoding, answer
// parsing, request bodies and settings. The exchanges themselves are tested against
// a loopback HTTPS service in tests/web.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "sim_fixture.h"
#include "translate/summary.h"
#include "translate/translator.h"
#include "translate/utf8_text.h"
#include "translate/web_settings.h"

namespace px::translate {
namespace {

using test::Narrow;

// Each pair is checked in both directions, so the two columns must be exact inverses. The emoji is
// a surrogate pair in UTF-16 and four bytes in UTF-8. The last case sits where UTF-8 goes from two
// to three bytes and at the top of the basic plane.
TEST(Utf8TextTest, ConvertsBothWays) {
  struct Case {
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"é", "\xc3\xa9"},
      {u"語", "\xe8\xaa\x9e"},
      {u"😀", "\xf0\x9f\x98\x80"},
      {u"\u07ff\u0800\uffff", "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromText(c.text), c.utf8) << c.utf8;
    EXPECT_EQ(TextFromUtf8(c.utf8), c.text) << c.utf8;
  }
}

// When encoding, a lone high surrogate and a lone low surrogate each become the three UTF-8 bytes
// of U+FFFD. The letter after the lone high surrogate still comes through.
TEST(Utf8TextTest, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf8FromText(std::u16string(1, u'\xd800') + u"a"), "\xef\xbf\xbd" "a");
  EXPECT_EQ(Utf8FromText(std::u16string(1, u'\xdc00')), "\xef\xbf\xbd");
  // When decoding, each byte of a bad sequence yields its own U+FFFD rather than one for the whole
  // run. The overlong form gives two, the encoded surrogate three and the four-byte form above
  // U+10FFFF gives four.
  struct Case {
    std::string utf8;
    std::u16string text;
  } cases[] = {
      {"\x80", u"\ufffd"},                            // continuation without a lead
      {"\xc3", u"\ufffd"},                            // cut short at the end
      {"\xc3(", u"\ufffd("},                          // lead without its continuation
      {"\xc0\xaf", u"\ufffd\ufffd"},                  // overlong
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},        // an encoded surrogate
      {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},  // beyond U+10FFFF
      {"\xff" "a", u"\ufffd" "a"},
  };
  // Narrow turns the UTF-16 input into a readable failure label.
  for (const Case& c : cases) EXPECT_EQ(TextFromUtf8(c.utf8), c.text) << Narrow(c.text);
}

// Trimming knows Unicode spaces beyond ASCII: the ideographic space, no-break space, em space and
// paragraph separator all go. Input that is all white space trims to empty.
TEST(Utf8TextTest, TrimsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::u16string text;
    std::u16string trimmed;
  } cases[] = {
      {u"", u""},
      {u" \t\r\n\v\f", u""},
      {u"  a b  ", u"a b"},
      {u"\u3000語\u00a0", u"語"},
      {u"\u2003x\u2029", u"x"},
      {u"x\u200by", u"x\u200by"},  // zero-width space is not white space
  };
  for (const Case& c : cases) EXPECT_EQ(TrimWhiteSpace(c.text), c.trimmed) << Narrow(c.text);
}

// A space becomes '+', and letters, digits and !'()*-._~ pass unchanged. Every other byte becomes
// '%' with two lowercase hex digits, so '&' gives %26. This includes control bytes, bytes above
// 0x7f and an embedded zero byte.
TEST(TranslatorTest, UrlEncodingKeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string bytes;
    std::string encoded;
  } cases[] = {
      {"a b&c", "a+b%26c"},
      {"AZaz09!'()*-._~", "AZaz09!'()*-._~"},
      {"\x01\x1f\x7f\x80\xff", "%01%1f%7f%80%ff"},
      {"\"#$%+,/:;<=>?@[\\]^`{|}", "%22%23%24%25%2b%2c%2f%3a%3b%3c%3d%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
      {std::string("\0x", 2), "%00x"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.bytes), c.encoded) << c.encoded;
}

// The target language is global state and valid indexes here run from 0 to 3. A refused index
// leaves the earlier choice in place. The test ends by setting it back to 0 so that later tests
// start from the first language.
TEST(TranslatorTest, LanguageIndexStaysWithinTheTable) {
  ASSERT_TRUE(SetTargetLanguage(3));
  EXPECT_EQ(TargetLanguage(), 3);
  EXPECT_FALSE(SetTargetLanguage(4));
  EXPECT_FALSE(SetTargetLanguage(-1));
  EXPECT_EQ(TargetLanguage(), 3);
  EXPECT_STREQ(LanguageCode(TargetLanguage()), "zh-CN");
  ASSERT_TRUE(SetTargetLanguage(0));
}

TEST(TranslatorTest, ParsesTheSentencesOfAnAnswer) {
  struct Case {
    const char* answer;
    std::optional<std::u16string> translation;
  } cases[] = {
      {R"([[["Hallo ","Hello ",null,null,10],["Welt","world"]],null,"en"])", u"Hallo Welt"},
      {R"([[["\u00e9t\u00e9"]]])", u"été"},
      {R"([[["語"]]])", u"語"},
      {R"([[[""]]])", u""},
      {R"([[["a"],["b"],["c"]]])", u"abc"},
      {R"([[[0]]])", std::nullopt},              // the first sentence's text is the number 0
      {R"([[0]])", std::nullopt},                // the first sentence is the number 0
      {R"([0])", std::nullopt},
      {R"(0)", std::nullopt},
      {R"([[["a"],[1]]])", std::nullopt},        // a later sentence that is not text
      {R"([[["a"],"b"]])", std::nullopt},
      {R"([[["a"],[]]])", std::nullopt},
      {R"([[[]]])", std::nullopt},
      {R"([[]])", std::nullopt},
      {R"([])", std::nullopt},
      {R"({"0":[[["a"]]]})", std::nullopt},
      {R"([[["a")", std::nullopt},
      {"", std::nullopt},
      {"<html>error</html>", std::nullopt},
      {"[[[\"\xff\"]]]", std::nullopt},          // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTranslation(c.answer), c.translation) << c.answer;
}

// Only a string member "message" of a top-level object counts, and other members are ignored. An
// empty string is a valid summary. A number, null, a missing member, a non-object or cut-off JSON
// gives nullopt.
TEST(SummaryTest, ParsesTheMessageOfAnAnswer) {
  struct Case {
    const char* answer;
    std::optional<std::u16string> summary;
  } cases[] = {
      {R"({"message":"short"})", u"short"},
      {R"({"id":1,"message":"要約","extra":[1,2]})", u"要約"},
      {R"({"message":""})", u""},
      {R"({"message":1})", std::nullopt},
      {R"({"message":null})", std::nullopt},
      {R"({"msg":"x"})", std::nullopt},
      {R"(["message"])", std::nullopt},
      {R"("message")", std::nullopt},
      {R"({"message":"x")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSummary(c.answer), c.summary) << c.answer;
}

TEST(SummaryTest, RequestBodyIsCompactWithNamesInOrder) {
  EXPECT_EQ(SummaryRequestBody(u"Grüße \"x\"\n\\ 語"),
            "{\"msg\":\"Gr\xc3\xbc\xc3\x9f" "e \\\"x\\\"\\n\\\\ \xe8\xaa\x9e\",\"type\":\"summary\",\"vendor\":\"zelsoft\"}");
}

// Settings come from the process environment, so every variable a test sets is removed here;
// otherwise it would leak into later tests.
class WebSettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* name : {"PXLIB_TRANSLATE_HOST", "PXLIB_SUMMARY_HOST", "PXLIB_SUMMARY_PATH", "PXLIB_SUMMARY_TOKEN",
                             "PXLIB_CA_BUNDLE", "PXLIB_HTTP_CONNECT_TIMEOUT_MS", "PXLIB_HTTP_TIMEOUT_MS"}) {
      unsetenv(name);
    }
  }
};

// The environment is read again on each call to CurrentWebSettings, so variables set after the
// first call replace their own fields. A host may carry a port.
TEST_F(WebSettingsTest, EnvironmentReplacesTheDefaults) {
  const WebSettings defaults = CurrentWebSettings();
  EXPECT_EQ(defaults.translate_host, "translate.googleapis.com");
  EXPECT_EQ(defaults.summary_path, "/openai");
  EXPECT_EQ(defaults.summary_token, "0000");
  EXPECT_EQ(defaults.ca_bundle, "");
  EXPECT_EQ(defaults.connect_timeout_ms, 10000);
  EXPECT_EQ(defaults.timeout_ms, 30000);

  setenv("PXLIB_TRANSLATE_HOST", "example.org:8443", 1);
  setenv("PXLIB_SUMMARY_HOST", "10.0.0.1", 1);
  setenv("PXLIB_SUMMARY_PATH", "/v2/sum", 1);
  setenv("PXLIB_SUMMARY_TOKEN", "9876", 1);
  setenv("PXLIB_CA_BUNDLE", "/etc/private-ca.pem", 1);
  setenv("PXLIB_HTTP_CONNECT_TIMEOUT_MS", "2500", 1);
  setenv("PXLIB_HTTP_TIMEOUT_MS", "600000", 1);
  const WebSettings set = CurrentWebSettings();
  EXPECT_EQ(set.translate_host, "example.org:8443");
  EXPECT_EQ(set.summary_host, "10.0.0.1");
  EXPECT_EQ(set.summary_path, "/v2/sum");
  EXPECT_EQ(set.summary_token, "9876");
  EXPECT_EQ(set.ca_bundle, "/etc/private-ca.pem");
  EXPECT_EQ(set.connect_timeout_ms, 2500);
  EXPECT_EQ(set.timeout_ms, 600000);
}

// Only a whole decimal number from 1 to 600000 is taken. Zero, a negative value, trailing letters,
// 600001 and a value too large for any integer all leave the default of 30000.
TEST_F(WebSettingsTest, TimeOutsThatAreNotPositiveMillisecondsKeepTheDefault) {
  for (const char* value : {"0", "-5", "12x", "x", "600001", "99999999999999999999"}) {
    setenv("PXLIB_HTTP_TIMEOUT_MS", value, 1);
    EXPECT_EQ(CurrentWebSettings().timeout_ms, 30000) << value;
  }
}

// A host may be a name, an IPv4 address or a bracketed IPv6 address, with an optional port. A
// slash or query, '@', a space, '#' or CR/LF is refused, so the value can neither change the URL
// nor add a header line.
TEST(WebSettingsCheckTest, HostsAndPathsCannotReshapeTheUrl) {
  for (const char* host : {"translate.googleapis.com", "127.0.0.1:8443", "[::1]:443", "a-b.example"}) {
    EXPECT_TRUE(IsServiceHost(host)) << host;
  }
  for (const char* host : {"", "evil.example/x?", "user@host", "host name", "host#x", "h\r\nX: y"}) {
    EXPECT_FALSE(IsServiceHost(host)) << host;
  }
  // A path must start with '/' and holds unreserved characters and percent escapes. A space, '?',
  // '#', a newline or a raw non-ASCII byte is refused.
  for (const char* path : {"/openai", "/v2/summary", "/a-b_c.d~e%20"}) EXPECT_TRUE(IsServicePath(path)) << path;
  for (const char* path : {"", "openai", "/a b", "/a?b", "/a#b", "/a\n", "/\xc3\xa9"}) {
    EXPECT_FALSE(IsServicePath(path)) << path;
  }
}

// The exported entry accepts null for all three arguments and still returns a heap string, here
// empty, which the caller frees with delete[].
TEST(WebServicesTest, ExportsTakeNullArguments) {
  char* answer = PX_HttpPost(nullptr, nullptr, nullptr);
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "");
  delete[] answer;
}

}  // namespace
}  // namespace px::translate
