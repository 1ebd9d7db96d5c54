// Text editing in the capture editor: typing, the caret and the selection, characters
// outside the basic plane and what input methods send.
#include <gmock/gmock.h>

#include "editor_fixture.h"
#include "tools/annotations/annotation_styles.h"

namespace px::ScreenCapturer {
namespace {

// These are the control codes as they arrive through Character, not as virtual keys.
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;
constexpr char16_t kEscape = 27;
// U+1F600 and U+1F44D as UTF-16 pairs.
const std::u16string kSmile = u"\U0001F600";
const std::u16string kThumb = u"\U0001F44D";

// Every test begins with a text annotation being edited at (200, 200), made by a text-tool press
// and release inside a chosen region.
class EditorTextTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ChooseRegion();
    model.SetTool(kTextTool);
    model.Press(200, 200);
    model.Release();
    // Because this assert runs in SetUp, the tests can dereference Editing() without checking it.
    ASSERT_NE(Editing(), nullptr);
  }
  std::u16string Text() { return Editing()->text; }
  // Key sends virtual-key codes with modifiers, while Character receives single UTF-16 units; the
  // tests use both routes.
  void Key(uint16_t vk, uint32_t modifiers = 0) { model.Key(vk, modifiers); }
};

TEST_F(EditorTextTest, ANewTextAtThePress) {
  const TextAnnotation& text = *Editing();
  EXPECT_EQ(text.x, 200);
  EXPECT_EQ(text.y, 200);
  // A new text starts at size level 1 and palette colour 0.
  EXPECT_EQ(text.font_size, TextFontSize(kToolbarHeight, 1));
  EXPECT_EQ(text.colour, kPalette[0]);
  EXPECT_EQ(model.selected(), &text);
  EXPECT_TRUE(model.caret_visible());
}

// caret and anchor are offsets in UTF-16 units. A selection runs between them, and they are equal
// when nothing is selected. For example, two Shift+Left presses after "abc" give caret 1 and
// anchor 3.
struct EditCase {
  const char* name;
  std::vector<std::u16string> steps;  // units to type, or "<key>" entries below
  std::u16string text;
  uint32_t caret;
  uint32_t anchor;
};

// Steps: a string is typed unit by unit; one of these names presses a key.
void RunStep(EditorModel& model, const std::u16string& step) {
  struct Named {
    const char16_t* name;
    uint16_t vk;
    uint32_t modifiers;
  };
  static const Named kKeys[] = {
      {u"<left>", keys::kLeft, 0},         {u"<right>", keys::kRight, 0},
      {u"<shift-left>", keys::kLeft, kModifierShift}, {u"<shift-right>", keys::kRight, kModifierShift},
      {u"<home>", keys::kHome, 0},         {u"<end>", keys::kEnd, 0},
      {u"<shift-home>", keys::kHome, kModifierShift}, {u"<delete>", keys::kDelete, 0},
      {u"<ctrl-a>", keys::kA, kModifierControl},
  };
  for (const Named& key : kKeys) {
    if (step == key.name) return model.Key(key.vk, key.modifiers);
  }
  // Each unit is a separate Character call, with no grouping into pairs.
  for (char16_t unit : step) model.Character(unit);
}

TEST_F(EditorTextTest, EditingTable) {
  const std::u16string backspace(1, kBackspace);
  // Control+A puts the caret at the end and the anchor at 0 (3, 0). The unit 1 that Control+A also
  // produces as a character changes nothing. An emoji counts as two units, so the caret lands at 2
  // after it.
  const EditCase cases[] = {
      {"typing", {u"abc"}, u"abc", 3, 3},
      {"Enter breaks the line", {u"ab", std::u16string(1, kEnter), u"c"}, u"ab\nc", 4, 4},
      {"Tab is typed", {u"a\tb"}, u"a\tb", 3, 3},
      {"Backspace", {u"abc", backspace}, u"ab", 2, 2},
      {"Backspace at the start", {u"ab", u"<home>", backspace}, u"ab", 0, 0},
      {"typing in the middle", {u"ac", u"<left>", u"b"}, u"abc", 2, 2},
      {"Delete after the caret", {u"abc", u"<home>", u"<delete>"}, u"bc", 0, 0},
      {"Delete at the end", {u"abc", u"<delete>"}, u"abc", 3, 3},
      {"Right at the end stays", {u"ab", u"<right>"}, u"ab", 2, 2},
      {"Shift+Left selects", {u"abc", u"<shift-left>", u"<shift-left>"}, u"abc", 1, 3},
      {"typing replaces the selection", {u"abc", u"<shift-left>", u"<shift-left>", u"X"}, u"aX", 2, 2},
      {"Backspace removes the selection alone", {u"abcd", u"<shift-left>", u"<shift-left>", backspace}, u"ab", 2, 2},
      {"Delete removes the selection", {u"abcd", u"<shift-home>", u"<delete>"}, u"", 0, 0},
      {"Control+A selects all", {u"abc", u"<home>", u"<ctrl-a>"}, u"abc", 3, 0},
      {"Control+A's character deletes nothing", {u"abc", u"<ctrl-a>", std::u16string(1, 1)}, u"abc", 3, 0},
      {"Control+A then typing", {u"abc", u"<ctrl-a>", u"z"}, u"z", 1, 1},
      {"Left without Shift drops the selection", {u"abc", u"<ctrl-a>", u"<left>"}, u"abc", 2, 2},
      // Characters outside the basic plane are whole characters to the caret.
      {"an emoji is two units", {kSmile}, kSmile, 2, 2},
      {"Left steps over a pair", {u"a" + kSmile + u"b", u"<left>", u"<left>"}, u"a" + kSmile + u"b", 1, 1},
      {"Right steps over a pair", {u"a" + kSmile, u"<home>", u"<right>", u"<right>"}, u"a" + kSmile, 3, 3},
      {"Backspace removes a whole pair", {u"a" + kSmile, backspace}, u"a", 1, 1},
      {"Delete removes a whole pair", {kSmile + kThumb, u"<home>", u"<delete>"}, kThumb, 0, 0},
      {"Shift+Left selects a whole pair", {kThumb, u"<shift-left>", u"x"}, u"x", 1, 1},
      // What an input method may send: halves without their partner are dropped.
      {"a lone high half", {std::u16string(1, 0xD83D), u"a"}, u"a", 1, 1},
      {"a lone low half", {std::u16string(1, 0xDE00), u"a"}, u"a", 1, 1},
      {"two high halves, then a low one", {std::u16string{0xD83D, 0xD83D, 0xDE00}}, kSmile, 2, 2},
      {"IME text", {u"\u65E5\u672C\u8A9E"}, u"\u65E5\u672C\u8A9E", 3, 3},
  };
  // Every case reuses the one edited annotation and resets only its text, caret and anchor
  // directly; it does not make a new text.
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextAnnotation& text = *Editing();
    text.text.clear();
    text.caret = text.anchor = 0;
    for (const std::u16string& step : c.steps) RunStep(model, step);
    // Checked first, because a step could have ended the edit.
    ASSERT_NE(Editing(), nullptr);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Editing()->caret, c.caret);
    EXPECT_EQ(Editing()->anchor, c.anchor);
  }
}

TEST_F(EditorTextTest, LayoutFollowsEveryChange) {
  // After four characters, caret_x is the text's x plus 6 plus four half-font widths.
  Type(u"abcd");
  // The recording canvas measures characters half the font size wide.
  const float font = Editing()->font_size;
  EXPECT_FLOAT_EQ(Editing()->caret_x, 200 + 6 + 4 * font / 2);
  Key(keys::kHome);
  // Home puts the caret at 200 + 6, before any character.
  EXPECT_FLOAT_EQ(Editing()->caret_x, 206);
  Type(std::u16string(1, kEnter));
  // After Enter, the caret drops by one line height (kLineHeight times the font size) from its
  // first-line y of 200 + 4.
  EXPECT_FLOAT_EQ(Editing()->caret_y, 200 + 4 + TextAnnotation::kLineHeight * font);
}

TEST_F(EditorTextTest, EndingTheEditKeepsTheTextOrRemovesAnEmptyOne) {
  Type(u"hi");
  // Escape typed as a character ends the edit but keeps non-empty text, now marked as not editing.
  Type(std::u16string(1, kEscape));
  EXPECT_EQ(Editing(), nullptr);
  ASSERT_EQ(model.annotations().size(), 1u);
  EXPECT_FALSE(static_cast<const TextAnnotation&>(*model.annotations()[0]).editing);

  // Once the previous edit has ended, a press with the text tool starts a second text.
  model.Press(400, 300);  // a new, empty text
  model.Release();
  ASSERT_EQ(model.annotations().size(), 2u);
  // Control+Return ends this edit. Since the text is empty, the annotation is removed and the
  // selection is cleared.
  Key(keys::kReturn, kModifierControl);
  EXPECT_EQ(model.annotations().size(), 1u) << "an empty text is removed";
  EXPECT_EQ(model.selected(), nullptr);
}

// While text is being edited, Delete and Return go to the text rather than deleting the annotation
// or confirming. Escape is consumed twice: the first ends the edit, and only the second requests
// close.
TEST_F(EditorTextTest, KeysGoToTheTextWhileItIsEdited) {
  Type(u"abc");
  Key(keys::kDelete);  // at the end: deletes nothing, and not the text itself
  Key(keys::kReturn);  // a key, not a character: no confirm
  EXPECT_EQ(model.annotations().size(), 1u);
  EXPECT_FALSE(model.confirm_requested());
  Key(keys::kEscape);
  EXPECT_FALSE(model.close_requested()) << "Escape ends the edit first";
  EXPECT_EQ(Editing(), nullptr);
  Key(keys::kEscape);
  EXPECT_TRUE(model.close_requested());
}

TEST_F(EditorTextTest, DoubleClickEditsAnExistingText) {
  Type(u"hi");
  model.EndTextEdit();
  model.SetTool(kSelectTool);
  // The press and release select the text at (210, 210) inside it; the double click then reopens
  // it with the caret at the end (2).
  model.Press(210, 210);
  model.Release();
  model.DoubleClick(210, 210);
  model.Release();
  ASSERT_NE(Editing(), nullptr);
  EXPECT_EQ(Editing()->caret, 2u);
  Type(u"!");
  EXPECT_EQ(Text(), u"hi!");
}

TEST_F(EditorTextTest, SizeChangesTheFontOfTheTextBeingEdited) {
  Type(u"hi");
  model.SetSizeLevel(2);
  ASSERT_NE(Editing(), nullptr);
  // Level 2 gives kToolbarHeight * 0.5 * 1.4.
  EXPECT_FLOAT_EQ(Editing()->font_size, kToolbarHeight * 0.5f * 1.4f);
}

TEST_F(EditorTextTest, AVeryLongText) {
  // The text is assigned directly with 100000 units. End, typing, select-all and Backspace must
  // still work across all of them.
  Editing()->text.assign(100000, u'x');
  Key(keys::kEnd);
  Type(u"y");
  EXPECT_EQ(Editing()->text.size(), 100001u);
  EXPECT_EQ(Editing()->caret, 100001u);
  Key(keys::kA, kModifierControl);
  Type(std::u16string(1, kBackspace));
  EXPECT_TRUE(Text().empty());
}

}  // namespace
}  // namespace px::ScreenCapturer
