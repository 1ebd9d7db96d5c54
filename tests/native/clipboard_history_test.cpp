// The clipboard history: its keys, what a copy stores (text with its companions, or a
// picture), what it refuses (private copies, blocks from hostile or vanished owners),
// and the nine entries the history's thread keeps as copies come in.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "clipboard/clipboard_history.h"
#include "clipboard/clipboard_reader.h"
#include "clipboard/dib_picture.h"
#include "clipboard/history_store.h"
#include "clipboard_blocks.h"
#include "sim_fixture.h"
#include "os/sim/sim_clipboard.h"
#include "os/sim/sim_platform.h"
#include "os/sim/sim_tool_hooks.h"
#include "os/threads.h"

namespace px::test {
namespace {

using clipboard::HistoryItem;
using clipboard::ItemKind;
using os::ClipboardBlock;
using ::testing::ElementsAre;

// ---------------------------------------------------------------------------
// Keys

TEST(HistoryKey, IsFnv1a64OfTheKeyBytes) {
  const struct {
    std::vector<uint8_t> bytes;
    uint64_t hash;
  } cases[] = {
      {{}, 0},                                            // nothing to hash
      {{'a', 0}, 0x089BE207B544F1E4ull},                  // "a" as UTF-16LE
      {{'a'}, 0xAF63DC4C8601EC8Cull},                     // the published one-byte value
      {{'f', 'o', 'o', 'b', 'a', 'r'}, 0x85944171F73967E8ull},
  };
  // Each case hashes the given bytes directly, and the byte count is added to the failure message
  // to tell the cases apart.
  for (const auto& c : cases) {
    EXPECT_EQ(clipboard::Fnv1a64(c.bytes.data(), c.bytes.size()), c.hash) << c.bytes.size() << " bytes";
  }
}

// ---------------------------------------------------------------------------
// Reading one copy

class ClipboardReading : public ::testing::Test {
 protected:
  // The private format ids are registered on this test's own board, not the shared
  // sim::Clipboards(), and are kept in formats for ReadHistoryItem.
  void SetUp() override { formats = clipboard::RegisterHistoryFormats(board); }

  // The blocks are put as another program would put them, then one item is read. An empty result
  // means nothing would be stored.
  std::optional<HistoryItem> Copy(const std::vector<ClipboardBlock>& blocks) {
    board.PutFromOtherProgram(blocks);
    return clipboard::ReadHistoryItem(board, formats);
  }

  static std::vector<os::ClipboardFormat> FormatsOf(const HistoryItem& item) {
    std::vector<os::ClipboardFormat> list;
    for (const ClipboardBlock& block : item.formats) list.push_back(block.format);
    return list;
  }

  sim::SimClipboard board;
  clipboard::HistoryFormats formats;
};

// The blocks go in as HTML, picture, RTF, text, and the item reorders them to text, RTF, HTML,
// picture.
TEST_F(ClipboardReading, TextComesWithItsRichTextHtmlAndPictureInThatOrder) {
  const std::vector<uint8_t> picture = SolidDib(4, 3, 0x336699);
  const auto item = Copy({{formats.html, AnsiBytes("<b>hello</b>")},
                          {os::kClipboardDib, picture},
                          {formats.rich_text, AnsiBytes("{\\rtf1 \\b hello}")},
                          TextBlock(u"hello")});
  ASSERT_TRUE(item);
  EXPECT_EQ(item->kind, ItemKind::kText);
  EXPECT_EQ(item->text, u"hello");
  EXPECT_EQ(item->rich_text, "{\\rtf1 \\b hello}");
  EXPECT_EQ(item->html, "<b>hello</b>");
  EXPECT_THAT(FormatsOf(*item), ElementsAre(os::kClipboardUnicodeText, formats.rich_text, formats.html,
                                            os::kClipboardDib));
  // The stored text block keeps its terminating zero unit.
  EXPECT_EQ(item->formats[0].bytes, UnicodeBytes(u"hello"));
  EXPECT_EQ(item->formats[3].bytes, picture);
  const std::vector<uint8_t> key = UnicodeBytes(u"hello", false);
  // The key hashes the text without its terminator: "hello" is 10 bytes, not 12.
  EXPECT_EQ(item->hash, clipboard::Fnv1a64(key.data(), key.size()));
}

TEST_F(ClipboardReading, RichTextAloneIsKeyedByItsBytes) {
  const auto item = Copy({{formats.rich_text, AnsiBytes("{\\rtf1 x}")}});
  ASSERT_TRUE(item);
  EXPECT_EQ(item->kind, ItemKind::kText);
  EXPECT_TRUE(item->text.empty());
  const std::string key = "{\\rtf1 x}";
  // The key is the RTF bytes without the zero that AnsiBytes appended.
  EXPECT_EQ(item->hash, clipboard::Fnv1a64(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
}

TEST_F(ClipboardReading, APictureWithoutTextIsAPictureKeyedByItsWholeBlock) {
  const std::vector<uint8_t> picture = SolidDib(2, 2, 0xFF0000);
  const auto item = Copy({{os::kClipboardDib, picture}});
  ASSERT_TRUE(item);
  EXPECT_EQ(item->kind, ItemKind::kPicture);
  EXPECT_THAT(FormatsOf(*item), ElementsAre(os::kClipboardDib));
  // A lone picture is keyed by its whole block, header included.
  EXPECT_EQ(item->hash, clipboard::Fnv1a64(picture.data(), picture.size()));
}

// Blocks from any program: each is read within its bound and ends in a terminator.
TEST_F(ClipboardReading, TextBlocksAreCutAtTheirTerminatorOrGivenOne) {
  // The cases cover three shapes: a missing terminator is supplied, reading stops at the first
  // zero unit, and a trailing odd byte is dropped.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::u16string text;
  } cases[] = {
      {"no terminator", {'h', 0, 'i', 0}, u"hi"},
      {"bytes after the terminator", {'h', 0, 0, 0, 'x', 0, 'y', 0}, u"h"},
      {"an odd byte at the end", {'h', 0, 'i', 0, 'j'}, u"hi"},
  };
  for (const auto& c : cases) {
    const auto item = Copy({{os::kClipboardUnicodeText, c.bytes}});
    ASSERT_TRUE(item) << c.name;
    EXPECT_EQ(item->text, c.text) << c.name;
    // Each stored block is rewritten as the cut text plus one terminator.
    EXPECT_EQ(item->formats[0].bytes, UnicodeBytes(c.text)) << c.name;
  }
  const auto rich = Copy({{formats.rich_text, {'{', '}'}}});
  ASSERT_TRUE(rich);
  EXPECT_EQ(rich->rich_text, "{}");
  // An RTF block without its zero gets one appended.
  EXPECT_THAT(rich->formats[0].bytes, ElementsAre('{', '}', 0));
}

TEST_F(ClipboardReading, NothingIsStoredForCopiesWithoutTextOrPicture) {
  const struct {
    const char* name;
    std::vector<ClipboardBlock> blocks;
  } cases[] = {
      {"empty clipboard", {}},
      {"HTML only", {{formats.html, AnsiBytes("<p>x</p>")}}},
      {"file names only", {{15, {1, 2, 3, 4}}}},
      {"an empty text block", {{os::kClipboardUnicodeText, {}}}},
      {"a text of only its terminator", {TextBlock(u"")}},
      {"a picture shorter than its header", {{os::kClipboardDib, std::vector<uint8_t>(20, 1)}}},
      {"a picture shorter than its rows", {{os::kClipboardDib, [] {
                                              std::vector<uint8_t> dib = SolidDib(8, 8, 0);
                                              // One byte short of the 8 x 8 rows makes the row
                                              // data incomplete.
                                              dib.resize(dib.size() - 1);
                                              return dib;
                                            }()}}},
      {"a picture of no width", {{os::kClipboardDib, [] {
                                    std::vector<uint8_t> dib = SolidDib(1, 1, 0);
                                    // dib[4] is the low byte of the width. For a width of 1,
                                    // clearing it makes the width 0.
                                    dib[4] = 0;
                                    return dib;
                                  }()}}},
  };
  for (const auto& c : cases) EXPECT_FALSE(Copy(c.blocks)) << c.name;
}

TEST_F(ClipboardReading, BlocksBeyondTheirBoundAreNotRead) {
  // The 100 MB of 'a' bytes contain no zero unit, so no terminator is ever found within the bound.
  std::vector<uint8_t> huge(100u << 20, 'a');  // 100 MB of text without a terminator
  EXPECT_FALSE(Copy({{os::kClipboardUnicodeText, huge}})) << "a text that cannot be read leaves no entry";
  // The same oversized block as an HTML companion is dropped while the text is kept, so only the
  // text format remains.
  const auto item = Copy({TextBlock(u"short"), {formats.html, huge}});
  ASSERT_TRUE(item) << "a companion block beyond its bound is left out";
  EXPECT_TRUE(item->html.empty());
  EXPECT_THAT(FormatsOf(*item), ElementsAre(os::kClipboardUnicodeText));
  // 5 << 20 UTF-16 units are 10 MB plus the terminator, which is within the bound.
  std::vector<uint8_t> ten_mb = UnicodeBytes(std::u16string(5u << 20, u'x'));
  const auto long_text = Copy({{os::kClipboardUnicodeText, ten_mb}});
  ASSERT_TRUE(long_text) << "a 10 MB text is kept";
  EXPECT_EQ(long_text->text.size(), 5u << 20);
}

TEST_F(ClipboardReading, PrivateCopiesAreNeverRead) {
  // Builds a 4-byte little-endian value for the permission block.
  auto dword = [](uint32_t value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
  };
  const struct {
    const char* name;
    os::ClipboardFormat format;
    std::vector<uint8_t> value;
    bool stored;
  } cases[] = {
      {"excluded from monitoring", formats.exclude, {}, false},
      {"viewer ignore", formats.viewer_ignore, {}, false},
      {"history not allowed", formats.can_include, dword(0), false},
      {"history allowed", formats.can_include, dword(1), true},
      {"an unreadable permission", formats.can_include, {0}, false},
  };
  for (const auto& c : cases) {
    // Only can_include holding 1 allows storing. A one-byte block cannot be read as the 4-byte
    // value, so it is treated as refused.
    EXPECT_EQ(Copy({TextBlock(u"hunter2"), {c.format, c.value}}).has_value(), c.stored) << c.name;
  }
}

TEST_F(ClipboardReading, ABusyClipboardGivesNothing) {
  board.PutFromOtherProgram({TextBlock(u"x")});
  board.SetBusy(true);
  EXPECT_FALSE(clipboard::ReadHistoryItem(board, formats));
}

// ---------------------------------------------------------------------------
// Pictures

TEST(DibPicture, ShapesAreCheckedAgainstTheBlock) {
  // Overwrites the bytes at `at` in a valid 4 x 4 DIB, so each case breaks one header field.
  auto dib_with = [](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> dib = SolidDib(4, 4, 0);
    std::copy(bytes.begin(), bytes.end(), dib.begin() + static_cast<long>(at));
    return dib;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> dib;
    bool valid;
  } cases[] = {
      {"plain", SolidDib(4, 4, 0), true},
      {"top-down", dib_with(8, {0xFC, 0xFF, 0xFF, 0xFF}), true},
      {"header size beyond the block", dib_with(0, {0xFF, 0xFF, 0, 0}), false},
      {"header size below 40", dib_with(0, {12, 0, 0, 0}), false},
      {"two planes", dib_with(12, {2, 0}), false},
      {"7 bits per pixel", dib_with(14, {7, 0}), false},
      {"compressed", dib_with(16, {1, 0, 0, 0}), false},
      {"bit masks without room for them", dib_with(16, {3, 0, 0, 0}), false},
      {"width of 2^20", dib_with(4, {0, 0, 0x10, 0}), false},
      {"a colour table larger than 8 bits hold", dib_with(14, {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                               0, 0, 0, 0x02, 0, 0}), false},
  };
  for (const auto& c : cases) {
    clipboard::DibShape shape;
    EXPECT_EQ(clipboard::ReadDibShape(c.dib, &shape), c.valid) << c.name;
  }
}

TEST(DibPicture, PreviewsKeepProportionsAndReadRowsTheRightWayUp) {
  // 4 x 2, bottom-up: the stored first row is the picture's bottom row.
  std::vector<uint8_t> dib = SolidDib(4, 2, 0x0000FF);
  // Offset 40 + 16 skips the header and one stored row of 4 pixels x 4 bytes. That is the second
  // stored row, which in a bottom-up picture is the top row.
  for (int x = 0; x < 4; ++x) std::memcpy(dib.data() + 40 + 16 + 4 * x, "\x00\xFF\x00\x00", 4);  // top row green
  os::PixelImage preview;
  ASSERT_TRUE(clipboard::DibPreview(dib, 100, 100, &preview));
  EXPECT_EQ(preview.width, 4);
  EXPECT_EQ(preview.height, 2);
  EXPECT_EQ(preview.pixels[0], 0xFF00FF00u);
  // pixels[4] is the first pixel of the preview's second row, which comes from the first stored
  // row.
  EXPECT_EQ(preview.pixels[4], 0xFF0000FFu);
  ASSERT_TRUE(clipboard::DibPreview(SolidDib(400, 100, 0x123456), 100, 100, &preview));
  EXPECT_EQ(preview.width, 100);
  // 400 x 100 fitted into 100 x 100 keeps the 4:1 ratio: 100 x 25. Pixels come out with opaque
  // alpha.
  EXPECT_EQ(preview.height, 25);
  EXPECT_EQ(preview.pixels[0], 0xFF123456u);
}

// ---------------------------------------------------------------------------
// The history's thread

class ClipboardHistoryTest : public ::testing::Test {
 protected:
  // The shared simulated platform, clipboard, tool hook feed and keys are reset so earlier tests
  // leave nothing behind. RTF is registered after Start so copies can carry it.
  void SetUp() override {
    sim.Reset();
    sim::Clipboards().Reset();
    sim::ToolHookFeed().Reset();
    sim::ReleaseAllKeys();
    sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}});
    ASSERT_TRUE(history.Start());
    rich = sim::Clipboards().RegisterFormat(u"Rich Text Format");
  }
  void TearDown() override {
    history.Stop();
    EXPECT_TRUE(sim.windows.TakeViolations().empty());
  }

  // Settle lets the history's thread handle the clipboard change before the test reads the store.
  void CopyFromProgram(const std::vector<ClipboardBlock>& blocks) {
    sim::Clipboards().PutFromOtherProgram(blocks);
    sim.windows.Settle();
  }

  // Entries come newest first. Pictures show as "(picture)" and text entries by their narrowed
  // text.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const clipboard::Entry& entry : history.store().Entries()) {
      texts.push_back(entry->kind == ItemKind::kPicture ? "(picture)" : Narrow(entry->text));
    }
    return texts;
  }

  sim::SimPlatform& sim = sim::Sim();
  clipboard::ClipboardHistory history{os::Current(), os::Threads()};
  os::ClipboardFormat rich = 0;
};

TEST_F(ClipboardHistoryTest, KeepsTheLastNineDistinctCopiesNewestFirst) {
  // Ten distinct copies go in, text 0 to text 9. With nine kept, text 0 is the one dropped.
  for (int i = 0; i < 10; ++i) CopyFromProgram({TextBlock(u"text " + std::u16string(1, u'0' + i))});
  EXPECT_THAT(Texts(), ElementsAre("text 9", "text 8", "text 7", "text 6", "text 5", "text 4", "text 3", "text 2",
                                   "text 1"));
  CopyFromProgram({TextBlock(u"text 1")});  // the oldest one again
  EXPECT_EQ(Texts().front(), "text 9") << "a copy already kept neither adds nor moves an entry";
  // text 0 goes in front and text 1, now the oldest, drops, leaving text 2 last.
  CopyFromProgram({TextBlock(u"text 0")});  // dropped before: new again
  EXPECT_EQ(Texts().front(), "text 0");
  EXPECT_EQ(Texts().back(), "text 2");
}

// The key is the text alone, so the two "same" copies with different RTF, and the one without RTF,
// all match the first entry.
TEST_F(ClipboardHistoryTest, RepeatsAndFormattingOnlyChangesAreOneEntry) {
  CopyFromProgram({TextBlock(u"first")});
  CopyFromProgram({TextBlock(u"same"), {rich, AnsiBytes("{\\rtf1 same}")}});
  CopyFromProgram({TextBlock(u"second")});
  CopyFromProgram({TextBlock(u"same"), {rich, AnsiBytes("{\\rtf1 \\b same}")}});
  CopyFromProgram({TextBlock(u"same")});
  EXPECT_THAT(Texts(), ElementsAre("second", "same", "first"));
  EXPECT_EQ(history.store().Entries()[1]->rich_text, "{\\rtf1 same}") << "the first copy stays as it was";
}

TEST_F(ClipboardHistoryTest, PicturesWithTextAreTextAndAloneArePictures) {
  CopyFromProgram({{os::kClipboardDib, SolidDib(3, 3, 0x00FF00)}});
  CopyFromProgram({TextBlock(u"caption"), {os::kClipboardDib, SolidDib(3, 3, 0x0000FF)}});
  // RTF with a picture makes a text item with empty text, so it shows as "" and not as a picture.
  CopyFromProgram({{rich, AnsiBytes("<p>")}, {os::kClipboardDib, SolidDib(3, 3, 0x0000FF)}});
  EXPECT_THAT(Texts(), ElementsAre("", "caption", "(picture)"));
  // The same green picture again has the same key, so the count stays 3.
  CopyFromProgram({{os::kClipboardDib, SolidDib(3, 3, 0x00FF00)}});
  EXPECT_EQ(Texts().size(), 3u) << "the same picture again";
}

TEST_F(ClipboardHistoryTest, PrivateAndUnreadableCopiesLeaveTheHistoryAsItWas) {
  CopyFromProgram({TextBlock(u"kept")});
  const os::ClipboardFormat exclude =
      sim::Clipboards().RegisterFormat(u"ExcludeClipboardContentFromMonitorProcessing");
  CopyFromProgram({TextBlock(u"password"), {exclude, {}}});
  // 39 bytes is shorter than the 40-byte header.
  CopyFromProgram({{os::kClipboardDib, std::vector<uint8_t>(39, 0)}});
  sim::Clipboards().SetBusy(true);
  CopyFromProgram({TextBlock(u"while busy")});
  sim::Clipboards().SetBusy(false);
  EXPECT_THAT(Texts(), ElementsAre("kept"));
}

// The store keeps its entries across Stop and Start. A copy made while stopped is not picked up
// when the history starts again.
TEST_F(ClipboardHistoryTest, EntriesOutliveAStopAndCopiesAfterItAreNotSeen) {
  CopyFromProgram({TextBlock(u"before")});
  history.Stop();
  EXPECT_EQ(sim.windows.WindowOfRole(os::WindowRole::kClipboardHistory), 0u);
  sim::Clipboards().PutFromOtherProgram({TextBlock(u"unseen")});
  ASSERT_TRUE(history.Start());
  sim.windows.Settle();
  EXPECT_THAT(Texts(), ElementsAre("before"));
}

}  // namespace
}  // namespace px::test
