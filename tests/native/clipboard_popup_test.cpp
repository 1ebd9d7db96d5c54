// The clipboard history popup: its geometry on three monitor widths, what the mouse
// and Escape mean while it shows, its painting, and the popup on the history's thread
// (hooks on their own thread, clicks that paste or delete what is drawn, the paste
// keys with modifiers held).
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "actions/action_state.h"
#include "actions/input_synthesis.h"
#include "clipboard/clipboard_history.h"
#include "clipboard/paste_keys.h"
#include "clipboard/popup_layout.h"
#include "clipboard/popup_painter.h"
#include "clipboard_blocks.h"
#include "os/sim/sim_clipboard.h"
#include "os/sim/sim_platform.h"
#include "os/sim/sim_rich_text.h"
#include "os/sim/sim_tool_hooks.h"
#include "os/threads.h"
#include "popup_fixture.h"

namespace px::test {
namespace {

using clipboard::HookVerdict;
using clipboard::PopupAction;
using clipboard::PopupLayout;
using os::Rect;
using sim::CanvasCall;
using sim::CanvasOp;
using ::testing::ElementsAre;


// ---------------------------------------------------------------------------
// Geometry

struct GeometryCase {
  // The monitor handed to PopupLayoutFor, the tile size, gap and mark size expected from it, and
  // the popup's expected screen rectangle.
  Rect monitor;
  int tile_width, tile_height, gap, mark;
  Rect area;
};

// Runs the geometry check once for each GeometryCase listed in the instantiation below.
class PopupGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Tiles form a three-by-three grid numbered row by row, in coordinates relative to the popup's
// area, with one gap before, between and after them. Tile 5 is row 1, column 2, so at 1920 wide (g
// 15, w 384, h 256) it spans (813,286)-(1197,542). Tile 8's far edges plus one gap meet the area:
// 1212 = 4 × 15 + 3 × 384 and 828 = 4 × 15 + 3 × 256.
TEST_P(PopupGeometry, TilesGapMarkAndPlaceComeFromTheMonitor) {
  const GeometryCase& c = GetParam();
  const PopupLayout layout = clipboard::PopupLayoutFor(c.monitor);
  EXPECT_EQ(layout.tile_width, c.tile_width);
  EXPECT_EQ(layout.tile_height, c.tile_height);
  EXPECT_EQ(layout.gap, c.gap);
  EXPECT_EQ(layout.mark, c.mark);
  EXPECT_EQ(PrintRect(layout.area), PrintRect(c.area));
  const int g = c.gap, w = c.tile_width, h = c.tile_height;
  EXPECT_EQ(PrintRect(clipboard::TileRect(layout, 0)), PrintRect({g, g, g + w, g + h}));
  EXPECT_EQ(PrintRect(clipboard::TileRect(layout, 5)), PrintRect({3 * g + 2 * w, 2 * g + h, 3 * g + 3 * w, 2 * g + 2 * h}));
  EXPECT_EQ(PrintRect(clipboard::TileRect(layout, 7)), PrintRect({2 * g + w, 3 * g + 2 * h, 2 * g + 2 * w, 3 * g + 3 * h}));
  EXPECT_EQ(clipboard::TileRect(layout, 8).right + g, layout.area.width());
  EXPECT_EQ(clipboard::TileRect(layout, 8).bottom + g, layout.area.height());
}

// In every row the tile width is a fifth of the monitor's width and the height two thirds of that
// rounded down (512 × 2 / 3 = 341.33 gives 341). The area is four gaps and three tiles each way,
// centred with halves rounded down: 2560 × 1440 gives 1616 × 1103 and a top of (1440 − 1103) / 2 =
// 168. The name adds the index because two rows share width 1280 and test names must differ.
INSTANTIATE_TEST_SUITE_P(
    Widths, PopupGeometry,
    ::testing::Values(GeometryCase{{0, 0, 1280, 800}, 256, 170, 10, 21, {236, 125, 1044, 675}},
                      GeometryCase{{0, 0, 1920, 1080}, 384, 256, 15, 32, {354, 126, 1566, 954}},
                      GeometryCase{{0, 0, 2560, 1440}, 512, 341, 20, 42, {472, 168, 2088, 1271}},
                      // left of the primary monitor: centred on its own area
                      GeometryCase{{-1280, 56, 0, 1080}, 256, 170, 10, 21, {-1044, 293, -236, 843}},
                      // narrow: the gap and the mark keep their least sizes
                      GeometryCase{{0, 0, 800, 600}, 160, 106, 10, 20, {140, 121, 660, 479}}),
    [](const auto& info) { return "Width" + std::to_string(info.param.monitor.width()) + "_" + std::to_string(info.index); });

// Points are in the popup's own coordinates, as TileRect gives them. A tile includes its left and
// top edges but not its right and bottom ones, so (398,270) is in tile 0 while (399,100) lies in
// the gap. The delete area reaches four pixels past the mark on each side, again without its right
// and bottom edges.
TEST(PopupHitTest, TilesAndDeleteAreasUnderPoints) {
  const PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 1920, 1080});  // tiles 384 x 256, gap 15, mark 32
  // Tile 0: (15,15)-(399,271); its mark (361,21)-(393,53); delete area (357,17)-(397,57).
  const struct {
    // Probe point, expected TileAt result (-1 for gaps and outside) and expected delete-area hit.
    // In the last case y is 567: tile 8 starts at 557, its mark at 563 and its delete area at 559,
    // and x 1177 lies inside that area's 1155 to 1195.
    os::Point at;
    int tile;
    bool delete_area;
  } cases[] = {
      {{15, 15}, 0, false},   {{398, 270}, 0, false}, {{14, 15}, -1, false},  {{399, 100}, -1, false},
      {{414, 15}, 1, false},  {{15, 286}, 3, false},  {{1196, 812}, 8, false}, {{1197, 812}, -1, false},
      {{357, 17}, 0, true},   {{396, 56}, 0, true},   {{356, 17}, 0, false},  {{397, 57}, 0, false},
      {{377, 37}, 0, true},   {{1177, 823 - 812 + 556}, 8, true},
  };
  for (const auto& c : cases) {
    const int tile = clipboard::TileAt(layout, c.at);
    EXPECT_EQ(tile, c.tile) << c.at.x << "," << c.at.y;
    // InDeleteArea is asked only for points on a tile, since a gap point has no tile whose mark it
    // could hit.
    if (tile >= 0) {
      EXPECT_EQ(clipboard::InDeleteArea(layout, tile, c.at), c.delete_area) << c.at.x << "," << c.at.y;
    }
  }
}

// ---------------------------------------------------------------------------
// What hooks see while the popup shows

TEST(PopupHooks, TheMouseTable) {
  // MouseVerdict works in screen coordinates, so the probes add the popup's origin. over_tile_0 is
  // (100,100) inside tile 0, between is (5,5), inside the popup but in the gap before tile 0, and
  // outside is off the popup.
  const PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 1920, 1080});  // popup (354,126)-(1566,954)
  const os::Point over_tile_0{354 + 100, 126 + 100}, between{354 + 5, 126 + 5}, outside{10, 10};
  // Each row gives the message, where it lands, the tile hovered before it, and the expected
  // swallow flag, action and new hover. Every move passes. Presses over the popup are swallowed
  // whether or not they hit a tile, and left presses become clicks. Presses outside are swallowed
  // and hide the popup. Releases outside, the wheel and a middle press pass untouched.
  const struct {
    const char* name;
    uint32_t message;
    os::Point at;
    int hovered;
    bool swallow;
    PopupAction action;
    int now_hovered;
  } cases[] = {
      {"move onto a tile", os::kMsgMouseMove, over_tile_0, -1, false, PopupAction::kHover, 0},
      {"move on the same tile", os::kMsgMouseMove, over_tile_0, 0, false, PopupAction::kNone, -1},
      {"move between tiles", os::kMsgMouseMove, between, 0, false, PopupAction::kHover, -1},
      {"move outside with a hover", os::kMsgMouseMove, outside, 4, false, PopupAction::kHover, -1},
      {"move outside without one", os::kMsgMouseMove, outside, -1, false, PopupAction::kNone, -1},
      {"left press over the popup", os::kMsgLeftDown, over_tile_0, 0, true, PopupAction::kClick, -1},
      {"left press between tiles", os::kMsgLeftDown, between, -1, true, PopupAction::kClick, -1},
      {"left release over it", os::kMsgLeftUp, over_tile_0, 0, true, PopupAction::kNone, -1},
      {"right press over it", os::kMsgRightDown, over_tile_0, 0, true, PopupAction::kNone, -1},
      {"right release over it", os::kMsgRightUp, over_tile_0, 0, true, PopupAction::kNone, -1},
      {"left press outside", os::kMsgLeftDown, outside, -1, true, PopupAction::kHide, -1},
      {"right press outside", os::kMsgRightDown, outside, -1, true, PopupAction::kHide, -1},
      {"left release outside", os::kMsgLeftUp, outside, -1, false, PopupAction::kNone, -1},
      {"wheel over it", os::kMsgWheel, over_tile_0, 0, false, PopupAction::kNone, -1},
      {"middle press outside", os::kMsgMiddleDown, outside, -1, false, PopupAction::kNone, -1},
  };
  for (const auto& c : cases) {
    os::MouseHookMessage message;
    message.message = c.message;
    message.point = c.at;
    const HookVerdict verdict = clipboard::MouseVerdict(layout, c.hovered, message);
    EXPECT_EQ(verdict.swallow, c.swallow) << c.name;
    EXPECT_EQ(verdict.action, c.action) << c.name;
    // Only a hover verdict's new tile is compared; the -1 in other rows is not checked.
    if (c.action == PopupAction::kHover) {
      EXPECT_EQ(verdict.hovered, c.now_hovered) << c.name;
    }
  }
}

// Escape (27) is swallowed on all four key messages, so programs see neither its press nor its
// release. Only the presses, plain or system, hide the popup, and 'V' and 17 pass with no action.
TEST(PopupHooks, EscapeIsSwallowedAndItsPressHides) {
  const struct {
    uint32_t message, vk;
    bool swallow;
    PopupAction action;
  } cases[] = {
      {os::kMsgKeyDown, 27, true, PopupAction::kHide},   {os::kMsgSysKeyDown, 27, true, PopupAction::kHide},
      {os::kMsgKeyUp, 27, true, PopupAction::kNone},     {os::kMsgSysKeyUp, 27, true, PopupAction::kNone},
      {os::kMsgKeyDown, 'V', false, PopupAction::kNone}, {os::kMsgKeyDown, 17, false, PopupAction::kNone},
  };
  for (const auto& c : cases) {
    os::KeyHookMessage message;
    message.message = c.message;
    message.vk = c.vk;
    const HookVerdict verdict = clipboard::KeyVerdict(message);
    EXPECT_EQ(verdict.swallow, c.swallow) << c.message << " " << c.vk;
    EXPECT_EQ(verdict.action, c.action) << c.message << " " << c.vk;
  }
}

// ---------------------------------------------------------------------------
// Painting

clipboard::Entry TextEntry(uint64_t hash, const std::u16string& text) {
  // Builds a history entry holding only a hash and plain text; its kind and formats keep their
  // defaults.
  auto item = std::make_shared<clipboard::HistoryItem>();
  item->hash = hash;
  item->text = text;
  return item;
}

// A picture entry whose only stored format is the given DIB bytes; its text stays empty.
clipboard::Entry PictureEntry(uint64_t hash, std::vector<uint8_t> dib) {
  auto item = std::make_shared<clipboard::HistoryItem>();
  item->hash = hash;
  item->kind = clipboard::ItemKind::kPicture;
  item->formats.push_back({os::kClipboardDib, std::move(dib)});
  return item;
}

// Keeps the recorded calls with the given op in the order they were made, so tests can index the
// nth fill or text.
std::vector<CanvasCall> CallsOf(const std::vector<CanvasCall>& calls, CanvasOp op) {
  std::vector<CanvasCall> found;
  for (const CanvasCall& call : calls) {
    if (call.op == op) found.push_back(call);
  }
  return found;
}

// Tiles are painted in grid order, and each entry's tile fill is followed by its mark's disc. So
// fills 0, 2 and 4 are the tiles of entries 0 to 2, fills 1, 3 and 5 their discs, and fills 6 to
// 11 the empty tiles 3 to 8.
TEST(PopupPainting, ThreeEntriesLeaveSixEmptyTilesAndMarkTheirOwn) {
  const PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 1920, 1080});
  const std::vector<clipboard::Entry> entries = {TextEntry(1, u"hello world"), PictureEntry(2, SolidDib(800, 400, 0xFF0000)),
                                                 TextEntry(3, u"third")};
  // MakePreviews yields one image per entry, and text entries get an empty one.
  const std::vector<os::PixelImage> previews = clipboard::MakePreviews(layout, entries);
  ASSERT_EQ(previews.size(), 3u);
  EXPECT_EQ(previews[0].width, 0) << "text gets no picture";
  // The picture box is the tile less 8 pixels on each side; 800 × 400 scales by min(368 / 800, 240
  // / 400) = 0.46 to 368 × 184.
  EXPECT_EQ(previews[1].width, 368) << "800 x 400 fits 368 x 240 at 368 x 184";
  EXPECT_EQ(previews[1].height, 184);
  sim::RecordingCanvas canvas;
  clipboard::PaintTiles(canvas, layout, entries, previews);

  ASSERT_FALSE(canvas.calls.empty());
  // Painting begins by clearing the whole canvas to the popup background, before any tile.
  EXPECT_EQ(canvas.calls[0].op, CanvasOp::kClear);
  EXPECT_EQ(canvas.calls[0].colour, clipboard::kPopupBackground);
  const auto fills = CallsOf(canvas.calls, CanvasOp::kFillRectangle);
  // Per tile: its fill; per entry also the mark's disc (a fill clipped to a circle).
  ASSERT_EQ(fills.size(), 9u + 3u);
  EXPECT_EQ(fills[0].colour, clipboard::kTextTileFill);
  EXPECT_EQ(fills[1].colour, clipboard::kDeleteMark);
  EXPECT_EQ(fills[1].box.x, 361);  // 399 - 32 - 6
  // The disc's top is tile 0's top of 15 plus the same 6-pixel inset, matching the mark at
  // (361,21) in the hit test.
  EXPECT_EQ(fills[1].box.y, 21);
  EXPECT_EQ(fills[2].colour, clipboard::kPictureTileFill);
  EXPECT_EQ(fills[4].colour, clipboard::kTextTileFill);
  for (size_t i = 6; i < fills.size(); ++i) EXPECT_EQ(fills[i].colour, clipboard::kEmptyTileFill) << i;
  const auto empty_labels = CallsOf(canvas.calls, CanvasOp::kTextCentred);
  ASSERT_EQ(empty_labels.size(), 6u);
  for (const CanvasCall& label : empty_labels) {
    EXPECT_EQ(label.text, u"(空)");
    EXPECT_EQ(label.colour, clipboard::kEmptyTileText);
  }
  EXPECT_EQ(empty_labels[0].box.x, 15);   // tile 3
  EXPECT_EQ(empty_labels[0].box.y, 286);
  const auto pictures = CallsOf(canvas.calls, CanvasOp::kScaledImage);
  ASSERT_EQ(pictures.size(), 1u);
  // The picture lands at (422,51): tile 1's left 414 and top 15, plus half of the spare 16 and 72
  // pixels.
  EXPECT_EQ(pictures[0].box.x, 414 + (384 - 368) / 2);  // centred in tile 1
  EXPECT_EQ(pictures[0].box.y, 15 + (256 - 184) / 2);
  const auto texts = CallsOf(canvas.calls, CanvasOp::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, u"hello world");
  // Text starts 12 pixels in from the tile's left and 10 down from its top.
  EXPECT_EQ(texts[0].points[0].x, 15 + 12);
  EXPECT_EQ(texts[0].points[0].y, 15 + 10);
  EXPECT_EQ(texts[0].colour, clipboard::kPreviewText);
  // Each entry's mark gets one circle clip, and its cross is two lines; empty tiles get no mark.
  EXPECT_EQ(CallsOf(canvas.calls, CanvasOp::kClipCircle).size(), 3u);
  EXPECT_EQ(CallsOf(canvas.calls, CanvasOp::kLine).size(), 6u) << "a cross on each mark";
}

// On this layout 80 characters get a 21-pixel font, 81 get 19 and 201 get 17. The 800-wide
// layout's 106-pixel tiles give 14 even for one character.
TEST(PopupPainting, LongTextsGetSmallerFontsAndEndInAnEllipsis) {
  const PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 1920, 1080});  // h = 256: 21 pixels
  EXPECT_EQ(clipboard::PreviewFontSize(layout, 80), 21);
  EXPECT_EQ(clipboard::PreviewFontSize(layout, 81), 19);
  EXPECT_EQ(clipboard::PreviewFontSize(layout, 201), 17);
  EXPECT_EQ(clipboard::PreviewFontSize(clipboard::PopupLayoutFor({0, 0, 800, 600}), 1), 14);
  // 400 copies of "word " make 2000 characters, well past the 201 that bring the 17-pixel font.
  std::u16string long_text;
  for (int i = 0; i < 400; ++i) long_text += u"word ";
  sim::RecordingCanvas canvas;
  clipboard::PaintTiles(canvas, layout, {TextEntry(1, long_text)}, {os::PixelImage{}});
  const auto texts = CallsOf(canvas.calls, CanvasOp::kText);
  // Text area: 384 - 32 - 24 = 328 wide, 236 high; 17-pixel font: 8.5 per character,
  // 20.4 per line, so 11 lines of 7 words ("word " x 7 = 35 characters less a blank).
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0].size, 17);
  // Lines break between words, since an eighth word would need 39 characters, past the 38.6 that
  // fit in 328 pixels.
  EXPECT_EQ(texts[0].text, u"word word word word word word word");
  // Only 77 words fit in 11 lines, so the rest is cut. The last line ends in an ellipsis and still
  // fits the text width.
  EXPECT_EQ(texts.back().text.back(), u'\u2026');
  EXPECT_LE(texts.back().text.size() * 8.5, 328);
}

TEST(PopupPainting, RichTextIsDrawnByTheControlAtTileSizeOrFallsBackToPlainText) {
  const struct {
    size_t length;
    float zoom;
  } zooms[] = {{1, 1.0f}, {100, 1.0f}, {101, 0.75f}, {250, 0.75f}, {251, 0.6f}, {100000, 0.6f}};
  for (const auto& z : zooms) EXPECT_EQ(clipboard::RichTextZoom(z.length), z.zoom) << z.length;

  const PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 1920, 1080});  // tiles 384 x 256, mark 32
  auto rich = std::make_shared<clipboard::HistoryItem>();
  rich->hash = 1;
  rich->text = std::u16string(150, u'r');
  // Its 150-character plain text puts it in the 0.75 zoom step.
  rich->rich_text = "{\\rtf1 \\b bold}";
  auto refused = std::make_shared<clipboard::HistoryItem>();
  refused->hash = 2;
  refused->text = u"plain words";
  // This rich_text is not RTF and never reaches the control, as the single recorded call below
  // shows.
  refused->rich_text = "<html>not rich text</html>";
  // Drains any rich-text calls made before this point, so only the calls made by MakePreviews are
  // counted.
  sim::TakeRichTextCalls();
  const std::vector<clipboard::Entry> entries = {rich, refused};
  const std::vector<os::PixelImage> previews = clipboard::MakePreviews(layout, entries);

  const std::vector<sim::RichTextCall> calls = sim::TakeRichTextCalls();
  ASSERT_EQ(calls.size(), 1u) << "only rich text reaches the control";
  EXPECT_EQ(calls[0].rtf, rich->rich_text);
  EXPECT_EQ(calls[0].zoom, 0.75f);
  // The control draws into tile-local (12,10)-(340,246): the text margins, with the right edge
  // pulled in by the 32-pixel mark plus the 12-pixel margin.
  EXPECT_EQ(PrintRect(calls[0].box), PrintRect({12, 10, 384 - 32 - 12, 256 - 10}));
  // A rich preview covers the whole tile, unlike a picture's 368 × 184. The text tile fill is its
  // background and the control's ink sits inside it.
  ASSERT_EQ(previews[0].width, 384);
  ASSERT_EQ(previews[0].height, 256);
  EXPECT_EQ(previews[0].pixels[0], clipboard::kTextTileFill);
  EXPECT_EQ(previews[0].pixels[static_cast<size_t>(100) * 384 + 100], sim::kRichTextInk);
  EXPECT_EQ(previews[1].width, 0) << "refused: no picture";

  sim::RecordingCanvas canvas;
  clipboard::PaintTiles(canvas, layout, entries, previews);
  const auto images = CallsOf(canvas.calls, CanvasOp::kScaledImage);
  ASSERT_EQ(images.size(), 1u);
  // PaintTiles hands the canvas the caller's own preview rather than a copy, so the recorded
  // pointer equals &previews[0].
  EXPECT_EQ(images[0].image, &previews[0]);
  // The rich preview is drawn full size at tile 0's left edge, without the 8-pixel inset pictures
  // get.
  EXPECT_EQ(images[0].box.x, 15);
  EXPECT_EQ(images[0].box.width, 384);
  const auto texts = CallsOf(canvas.calls, CanvasOp::kText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"plain words") << "the refused one as its plain text";
}

// Tile 4 is the grid's centre at (414,286). The frame is inset 2 pixels, so its box is 380 wide,
// and kNoTile paints nothing at all.
TEST(PopupPainting, TheHoveredTileGetsAFrameInsideIt) {
  const PopupLayout layout = clipboard::PopupLayoutFor({0, 0, 1920, 1080});
  sim::RecordingCanvas canvas;
  clipboard::PaintHover(canvas, layout, 4);
  clipboard::PaintHover(canvas, layout, clipboard::kNoTile);
  ASSERT_EQ(canvas.calls.size(), 1u);
  EXPECT_EQ(canvas.calls[0].op, CanvasOp::kRectangle);
  EXPECT_EQ(canvas.calls[0].stroke.colour, clipboard::kHoverFrame);
  EXPECT_EQ(canvas.calls[0].stroke.width, 4);
  EXPECT_EQ(canvas.calls[0].box.x, 414 + 2);
  EXPECT_EQ(canvas.calls[0].box.y, 286 + 2);
  EXPECT_EQ(canvas.calls[0].box.width, 380);
}

// ---------------------------------------------------------------------------
// The paste keys

TEST(PasteKeys, APlainCtrlVWhateverIsHeldAndNoMenuFromAReleasedAlt) {
  const struct {
    bool shift, alt;
    std::vector<std::string> keys;
  } cases[] = {
      {false, false, {"key 17 down", "key 86 down", "key 86 up", "key 17 up"}},
      {true, false, {"key 17 down", "key 16 up", "key 86 down", "key 86 up", "key 17 up"}},
      {false, true, {"key 17 down", "key 18 up", "key 86 down", "key 86 up", "key 17 up"}},
      {true, true, {"key 17 down", "key 16 up", "key 18 up", "key 86 down", "key 86 up", "key 17 up"}},
  };
  sim::Sim().Reset();
  for (const auto& c : cases) {
    const clipboard::PasteKeys keys = clipboard::PasteKeysFor(c.shift, c.alt);
    std::vector<std::string> described;
    // keys.count says how many of the records are in use.
    for (size_t i = 0; i < keys.count; ++i) {
      described.push_back(DescribeInput(keys.records[i]));
      EXPECT_EQ(keys.records[i].extra, 0u) << "programs and hooks take the paste as typed";
      EXPECT_NE(keys.records[i].scan, 0u) << "with the layout's scan code";
    }
    EXPECT_EQ(described, c.keys) << c.shift << c.alt;
  }
}

// ---------------------------------------------------------------------------
// The popup on the history's thread

class HistoryPopupTest : public PopupTest {
 protected:
  // Each test starts with an empty hook feed and no keys held, then opens the popup window on a
  // 1920 × 1080 monitor, matching the layouts the helpers below compute, with the history started
  // inside StartPopup.
  void SetUp() override {
    SimTest::SetUp();
    sim::ToolHookFeed().Reset();
    sim::ReleaseAllKeys();
    StartPopup({{0, 0, {1920, 1080, 0}}}, {900, 500}, [this] { return history.Start(); },
               os::WindowRole::kClipboardHistory);
  }
  // Stopping the history must also remove both hooks. Keys a test left held are released so none
  // carry into the next test.
  void TearDown() override {
    history.Stop();
    EXPECT_EQ(sim::ToolHookFeed().Installed(), 0) << "the hooks go with the popup";
    sim::ReleaseAllKeys();
    SimTest::TearDown();
  }

  // A change from another program is what the history records, and Settle lets its thread take the
  // change in before the test goes on.
  void Copy(const std::u16string& text) {
    sim::Clipboards().PutFromOtherProgram({TextBlock(text)});
    sim.windows.Settle();
  }

  // The hooks can arrive after Showing turns true. So this polls with a bounded number of yields
  // and then asserts, rather than hanging if they never come.
  void ShowPopup() {
    history.Toggle();
    sim.windows.Settle();
    ASSERT_TRUE(history.Showing());
    // The hook thread installs its hooks on its own.
    for (int i = 0; i < 1000000 && sim::ToolHookFeed().Installed() < 2; ++i) std::this_thread::yield();
    ASSERT_EQ(sim::ToolHookFeed().Installed(), 2);
  }

  // Feeds one mouse message through the installed hook and returns its answer, which the tests
  // read as nonzero when swallowed. Settle then runs whatever the popup posted in response.
  intptr_t Mouse(uint32_t message, os::Point at) {
    os::MouseHookMessage hook;
    hook.message = message;
    hook.point = at;
    const intptr_t answer = sim::ToolHookFeed().FeedMouse(hook);
    sim.windows.Settle();
    return answer;
  }

  // The key-hook counterpart of Mouse, with the same answer and Settle.
  intptr_t Key(uint32_t message, uint32_t vk) {
    os::KeyHookMessage hook;
    hook.message = message;
    hook.vk = vk;
    const intptr_t answer = sim::ToolHookFeed().FeedKey(hook);
    sim.windows.Settle();
    return answer;
  }

  // The history's texts, newest first, narrowed so they can be matched against string literals.
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const clipboard::Entry& entry : history.store().Entries()) texts.push_back(Narrow(entry->text));
    return texts;
  }

  // The popup shows at (354, 126) on the 1920 x 1080 monitor.
  static os::Point InTile(int tile) {
    // A screen point 40 pixels right of and 100 below the tile's corner, clear of the mark in the
    // tile's top right. Tile 0 gives (409,241).
    const Rect rect = clipboard::TileRect(clipboard::PopupLayoutFor({0, 0, 1920, 1080}), tile);
    return {354 + rect.left + 40, 126 + rect.top + 100};
  }
  // Three pixels inside the mark's corner, which lies within the delete area.
  static os::Point OnMark(int tile) {
    const Rect mark = clipboard::MarkRect(clipboard::PopupLayoutFor({0, 0, 1920, 1080}), tile);
    return {354 + mark.left + 3, 126 + mark.top + 3};
  }

  // Constructed with the fixture, before SetUp runs, so the lambda passed to StartPopup can start
  // it.
  clipboard::ClipboardHistory history{os::Current(), os::Threads()};
};

// Showing uses the 1920 geometry case's area at full opacity. A second Toggle hides the window and
// removes both hooks.
TEST_F(HistoryPopupTest, ShowsCentredWithoutActivationAndTogglesAway) {
  Copy(u"one");
  ShowPopup();
  const sim::SimWindowState shown = sim.windows.State(window);
  EXPECT_TRUE(shown.visible);
  EXPECT_TRUE(shown.options.overlay) << "an overlay never takes the focus";
  EXPECT_FALSE(shown.options.takes_keyboard);
  EXPECT_EQ(PrintRect(shown.area), PrintRect({354, 126, 1566, 954}));
  EXPECT_EQ(shown.alpha, 255);
  history.Toggle();
  sim.windows.Settle();
  EXPECT_FALSE(history.Showing());
  EXPECT_FALSE(sim.windows.State(window).visible);
  EXPECT_EQ(sim::ToolHookFeed().Installed(), 0);
}

// Without a registered history, action 36 returns 1 and shows nothing. Once a history is
// registered, only a release (false) toggles, so two releases show and then hide the popup. The
// pointer is cleared at the end because history is destroyed with this fixture.
TEST_F(HistoryPopupTest, Action36TogglesThePopupOnItsRelease) {
  Copy(u"one");
  EXPECT_EQ(PX_ExecuteAction(36, nullptr, 0, 0, nullptr), 1) << "no history handed to the actions: nothing";
  sim.windows.Settle();
  EXPECT_FALSE(history.Showing());
  actions::SetClipboardHistory(&history);
  Execute(36, {}, true);
  sim.windows.Settle();
  EXPECT_FALSE(history.Showing()) << "the press does nothing";
  Execute(36, {}, false);
  sim.windows.Settle();
  EXPECT_TRUE(history.Showing());
  Execute(36, {}, false);
  sim.windows.Settle();
  EXPECT_FALSE(history.Showing());
  actions::SetClipboardHistory(nullptr);
}

// Other keys and moves outside pass (0). Escape's press and a right press outside are swallowed
// and hide the popup, and no paste keys are sent.
TEST_F(HistoryPopupTest, EscapeAndOutsideClicksCloseAndNeverReachThePrograms) {
  Copy(u"one");
  ShowPopup();
  EXPECT_EQ(Key(os::kMsgKeyDown, 'A'), 0);
  EXPECT_TRUE(history.Showing());
  EXPECT_NE(Key(os::kMsgKeyDown, 27), 0);
  EXPECT_FALSE(history.Showing());
  ShowPopup();
  EXPECT_EQ(Mouse(os::kMsgMouseMove, {5, 5}), 0);
  EXPECT_NE(Mouse(os::kMsgRightDown, {5, 5}), 0);
  EXPECT_FALSE(history.Showing());
  EXPECT_TRUE(TakeObservations().empty()) << "nothing pasted";
}

// Moving onto tile 0 and later onto tile 5 each add one frame, and the repeat on tile 0 adds none.
// The last paint holds only the hover frame, in window coordinates: tile 5's left of 813 plus 2.
TEST_F(HistoryPopupTest, HoverRedrawsOnlyWhenTheTileChanges) {
  Copy(u"one");
  ShowPopup();
  const size_t frames = sim.windows.State(window).frames.size();
  EXPECT_EQ(Mouse(os::kMsgMouseMove, InTile(0)), 0) << "moves pass";
  EXPECT_EQ(Mouse(os::kMsgMouseMove, InTile(0)), 0);
  EXPECT_EQ(Mouse(os::kMsgMouseMove, InTile(5)), 0);
  EXPECT_EQ(sim.windows.State(window).frames.size(), frames + 2);
  const std::vector<CanvasCall> hover = sim.windows.LastPaint();
  ASSERT_EQ(hover.size(), 1u);
  EXPECT_EQ(hover[0].stroke.colour, clipboard::kHoverFrame);
  EXPECT_EQ(hover[0].box.x, clipboard::TileRect(clipboard::PopupLayoutFor({0, 0, 1920, 1080}), 5).left + 2);
}

// The click pastes what the tiles show now, not what they showed when the popup opened. Held Shift
// and Alt appear as releases between 17's press and 86, all on the library's thread with extra 0,
// and the popup window becomes the clipboard owner.
TEST_F(HistoryPopupTest, AClickPastesTheEntryDrawnThereWithModifiersReleased) {
  Copy(u"older");
  Copy(u"newer");
  ShowPopup();
  Copy(u"newest");  // a copy while the popup shows redraws it: tile 1 now holds "newer"
  sim::SetKeyHeld(actions::kVkShift, true);
  sim::SetKeyHeld(actions::kVkMenu, true);
  TakeObservations();
  EXPECT_NE(Mouse(os::kMsgLeftDown, InTile(1)), 0) << "the click is the popup's";
  EXPECT_FALSE(history.Showing());
  EXPECT_EQ(ClipboardText(), u"newer");
  EXPECT_EQ(sim::Clipboards().Owner(), window);
  EXPECT_THAT(TakeObservations(),
              ElementsAre("key 17 down [library thread]", "key 16 up [library thread]", "key 18 up [library thread]",
                          "key 86 down [library thread]", "key 86 up [library thread]", "key 17 up [library thread]"));
  for (const os::InputRecord& record : sim.input.Records()) EXPECT_EQ(record.extra, 0u);
  EXPECT_THAT(Texts(), ElementsAre("newest", "newer", "older")) << "a paste moves nothing";
}

// Four blocks copied together make one entry with four formats, and the later copy moves it to
// tile 1. Each format's bytes read back unchanged within a 1 MiB read limit, and no fifth format
// appears.
TEST_F(HistoryPopupTest, ThePasteRestoresEveryStoredFormat) {
  const os::ClipboardFormat rich = sim::Clipboards().RegisterFormat(u"Rich Text Format");
  const os::ClipboardFormat html = sim::Clipboards().RegisterFormat(u"HTML Format");
  const std::vector<os::ClipboardBlock> copied = {TextBlock(u"styled"), {rich, AnsiBytes("{\\rtf1 \\b styled}")},
                                                  {html, AnsiBytes("<b>styled</b>")},
                                                  {os::kClipboardDib, SolidDib(2, 2, 0x808080)}};
  sim::Clipboards().PutFromOtherProgram(copied);
  sim.windows.Settle();
  Copy(u"plain");
  ShowPopup();
  Mouse(os::kMsgLeftDown, InTile(1));
  for (const os::ClipboardBlock& block : copied) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(sim::Clipboards().Read(block.format, 1 << 20, &bytes)) << block.format;
    EXPECT_EQ(bytes, block.bytes) << block.format;
  }
  EXPECT_EQ(sim::Clipboards().Formats().size(), 4u);
  EXPECT_THAT(Texts(), ElementsAre("plain", "styled")) << "the paste's own clipboard change is not a copy";
}

// Clicking tile 0's mark deletes the newest entry, c, and repaints, so two entries leave seven
// empty labels. A click on empty tile 5 is swallowed but neither pastes nor hides the popup.
TEST_F(HistoryPopupTest, TheRedMarkDeletesAndThePopupStaysOpen) {
  Copy(u"a");
  Copy(u"b");
  Copy(u"c");
  ShowPopup();
  EXPECT_NE(Mouse(os::kMsgLeftDown, OnMark(0)), 0);
  EXPECT_TRUE(history.Showing());
  EXPECT_THAT(Texts(), ElementsAre("b", "a"));
  const auto labels = CallsOf(sim.windows.LastPaint(), CanvasOp::kTextCentred);
  EXPECT_EQ(labels.size(), 7u) << "the tiles were drawn again: seven empty ones";
  EXPECT_NE(Mouse(os::kMsgLeftDown, InTile(5)), 0) << "an empty tile";
  EXPECT_TRUE(history.Showing());
  EXPECT_TRUE(TakeObservations().empty());
}

// With the clipboard busy the entry cannot be placed on it, so the popup hides but no keys are
// sent.
TEST_F(HistoryPopupTest, ALockedClipboardDropsThePaste) {
  Copy(u"a");
  ShowPopup();
  sim::Clipboards().SetBusy(true);
  TakeObservations();
  Mouse(os::kMsgLeftDown, InTile(0));
  sim::Clipboards().SetBusy(false);
  EXPECT_FALSE(history.Showing());
  EXPECT_TRUE(TakeObservations().empty()) << "no keys without the entry on the clipboard";
}

// Requests carry a 64-bit hash split into its low and high 32-bit halves in value and value2.
// Entry 1 is a, so a is deleted. A hash matching no entry deletes nothing, and a hover request for
// tile 1 << 20 does not show the popup.
TEST_F(HistoryPopupTest, RequestsFromAnyProgramCarryValuesOnly) {
  Copy(u"a");
  Copy(u"b");
  const uint64_t hash = history.store().Entries()[1]->hash;
  os::WindowRequest paste;
  paste.code = clipboard::kDeleteEntry;
  paste.value = static_cast<intptr_t>(hash & 0xFFFFFFFF);
  paste.value2 = static_cast<intptr_t>(hash >> 32);
  ASSERT_TRUE(history.Post(paste));
  os::WindowRequest unknown;
  unknown.code = clipboard::kDeleteEntry;
  unknown.value = 12345;
  ASSERT_TRUE(history.Post(unknown));
  os::WindowRequest hover;
  hover.code = clipboard::kHoverTile;
  hover.value = 1 << 20;
  ASSERT_TRUE(history.Post(hover));
  sim.windows.Settle();
  EXPECT_THAT(Texts(), ElementsAre("b"));
  EXPECT_FALSE(history.Showing());
}

// With the hooks refused, the popup must not stay up, because Escape and clicks outside could not
// reach it. The bounded loop gives the history time to hide it.
TEST_F(HistoryPopupTest, RefusedHooksLeaveNoPopupThatEscapeCannotClose) {
  Copy(u"a");
  sim::ToolHookFeed().RefuseHooks(true);
  history.Toggle();
  sim.windows.Settle();
  for (int i = 0; i < 1000000 && history.Showing(); ++i) {
    std::this_thread::yield();
    sim.windows.Settle();
  }
  EXPECT_FALSE(history.Showing());
  EXPECT_FALSE(sim.windows.State(window).visible);
}

}  // namespace
}  // namespace px::test
