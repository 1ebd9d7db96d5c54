// Text in lines of a width: breaks, wrapping, long words, surrogate pairs, and the
// ellipsis on the last line of a text that goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_lines.h"
#include "os/sim/sim_canvas.h"

namespace px::test {
namespace {

TEST(WrapLines, BreaksWrapsCutsAndEndsInAnEllipsis) {
  // The recording canvas measures 5 pixels a character at size 10: 10 characters in 50.
  const os::FontSpec font{u"Segoe UI", 10, false};
  const std::u16string pair = u"\U0001F600";  // two units, one character
  const struct {
    const char* name;
    std::u16string text;
    int max_lines;
    bool ellipsis;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"fits", u"short", 5, true, {u"short"}},
      {"line breaks of every kind", u"a\r\nb\nc\rd", 5, true, {u"a", u"b", u"c", u"d"}},
      {"empty lines stay", u"a\n\nb", 5, true, {u"a", u"", u"b"}},
      {"wraps before the word that overflows", u"one two three four", 5, true, {u"one two", u"three four"}},
      {"blanks at the wrap are dropped", u"one two     three", 5, true, {u"one two", u"three"}},
      {"a word wider than the line is cut", u"abcdefghijklmnop", 5, true, {u"abcdefghij", u"klmnop"}},
      {"a pair is never cut", u"abcdefghi" + pair + u"z", 5, true, {u"abcdefghi", pair + u"z"}},
      {"only the lines asked for", u"a\nb\nc\nd", 2, false, {u"a", u"b"}},
      {"the last shown line ends in an ellipsis", u"one two three four five", 2, true, {u"one two", u"three fou\u2026"}},
      {"no ellipsis when nothing follows", u"one two\nthree", 2, true, {u"one two", u"three"}},
  };
  sim::RecordingCanvas canvas;
  for (const auto& c : cases) {
    EXPECT_EQ(core::WrapLines(canvas, c.text, font, 50, c.max_lines, c.ellipsis), c.lines) << c.name;
  }
}

TEST(WrapLines, AHugeTextCostsOnlyTheLinesShown) {
  const os::FontSpec font{u"Segoe UI", 10, false};
  const std::u16string huge(10u << 20, u'x');
  sim::RecordingCanvas canvas;
  const std::vector<std::u16string> lines = core::WrapLines(canvas, huge, font, 50, 3, true);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], u"xxxxxxxxx\u2026");
}

}  // namespace
}  // namespace px::test
