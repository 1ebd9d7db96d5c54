// annotation_sheet: draws every annotation kind at every size level in every palette
// colour over a sample screen and writes the result as one PNG contact sheet.
//
//   annotation_sheet OUTPUT.png
//
// Rows are the kinds; columns the size levels (small, medium, large), each with the six
// palette colours. Text is sized as on a 1920-pixel-wide primary screen.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "os/win32/win32_canvas.h"
#include "tools/annotations/annotation_styles.h"
#include "tools/annotations/annotations.h"
#include "tools/annotations/mosaic_image.h"

namespace {

using namespace px::ScreenCapturer;
using px::os::PointF;
using px::os::RectF;

// Each cell is 170 by 140 pixels. MakeAnnotation insets its box 30 pixels on every side, so shapes
// span 110 by 80 and keep clear of neighbouring cells.
constexpr int kCellWidth = 170, kCellHeight = 140;
constexpr int kLabelWidth = 120, kHeaderHeight = 44;
constexpr int kKinds = 7;
// A column index packs two choices: level = column / kPaletteSize and colour = column %
// kPaletteSize. With six colours, column 8 is level 1 in palette colour 2.
constexpr int kColumns = kSizeLevels * kPaletteSize;
// SampleScreen and the bitmap in WriteSheet both use this size.
constexpr int kSheetWidth = kLabelWidth + kColumns * kCellWidth;
constexpr int kSheetHeight = kHeaderHeight + kKinds * kCellHeight;
// The capture editor's toolbar height on a 1920-pixel-wide primary screen: 1920 / 30 + 8.
constexpr int kToolbarHeight = 72;

constexpr uint32_t kLabelColour = 0xFF202020;
const px::os::FontSpec kLabelFont{u"Segoe UI", 15};

const char16_t* const kKindNames[kKinds] = {u"rectangle", u"ellipse", u"pen", u"arrow",
                                            u"text", u"highlighter", u"mosaic"};
const char16_t* const kLevelNames[kSizeLevels] = {u"small", u"medium", u"large"};

// A stand-in for a captured screen: soft gradients, a grid, coloured tiles and fine
// stripes, so that blending and mosaic blocks show.
px::os::PixelImage SampleScreen() {
  px::os::PixelImage screen{kSheetWidth, kSheetHeight, std::vector<uint32_t>(kSheetWidth * kSheetHeight)};
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      // The base colour is a gradient: red rises from 200 to 239 left to right and green from 210
      // to 239 top to bottom, over a fixed blue.
      uint32_t red = 200 + (x * 40 / kSheetWidth), green = 210 + (y * 30 / kSheetHeight), blue = 235;
      // Grey grid lines every 40 pixels.
      if (x % 40 == 0 || y % 40 == 0) red = green = blue = 170;
      // A 60-pixel square whose column index plus row index is a multiple of 5 becomes a tile with
      // fast-changing red and green, so mosaic blocks show. The square at (0, 0) is a tile; the
      // one at (60, 0) is not.
      if ((x / 60 + y / 60) % 5 == 0) {
        red = (x * 7) % 256;
        green = (y * 5) % 256;
        blue = 160;
      }
      // Alternating 3-pixel stripes appear only in odd cell columns. At x = 290 the column is (290
      // - 120) / 170 = 1 and 290 / 3 = 96 is even, so blue drops to 90. Left of the cells, the
      // division truncates to 0, so the label strip gets no stripes.
      if ((x / 3) % 2 == 0 && ((x - kLabelWidth) / kCellWidth) % 2 == 1) blue = 90;
      screen.pixels[y * kSheetWidth + x] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
  }
  return screen;
}

// One annotation of `kind` (0 to 6, in type order) centred in the cell at (left, top).
std::unique_ptr<AnnotationObject> MakeAnnotation(int kind, int level, uint32_t colour, float left, float top,
                                                 px::os::TextMeasurer& measurer) {
  // Rectangle, ellipse and arrow use the outline width; pen, highlighter and mosaic use the stroke
  // width.
  const float outline = kOutlineWidths[level], stroke = kStrokeWidths[level];
  const float x = left + 30, y = top + 30, width = kCellWidth - 60, height = kCellHeight - 60;
  const std::vector<PointF> zigzag = {{x, y + height}, {x + width / 3, y}, {x + 2 * width / 3, y + height},
                                      {x + width, y}};
  // Kind 0 meets the first case through kind + 1. Any kind whose kind + 1 matches none of the six
  // named cases draws a mosaic.
  switch (kind + 1) {
    case kRectType:
      return std::make_unique<RectAnnotation>(colour, outline, x, y, width, height);
    case kEllipseType:
      return std::make_unique<EllipseAnnotation>(colour, outline, x, y, width, height);
    case kPenType: {
      auto pen = std::make_unique<PenAnnotation>(colour, stroke);
      pen->points = zigzag;
      return pen;
    }
    case kArrowType:
      return std::make_unique<ArrowAnnotation>(colour, outline, x, y + height, x + width, y);
    case kTextType: {
      // Text ignores the inset box and starts 8 pixels right and 20 down from the cell corner.
      // Layout comes after the text is set because it measures that text.
      auto text = std::make_unique<TextAnnotation>(colour, TextFontSize(kToolbarHeight, level), left + 8, top + 20);
      text->text = u"Text";
      text->Layout(measurer);
      return text;
    }
    case kHighlighterType: {
      auto highlighter = std::make_unique<HighlighterAnnotation>(colour, stroke);
      highlighter->points = {{x + 20, y + height / 2}, {x + width - 20, y + height / 2}};
      return highlighter;
    }
    default: {
      // A mosaic takes no colour; Draw takes its blocks from the mosaic image that WriteSheet
      // passes in.
      auto mosaic = std::make_unique<MosaicAnnotation>(stroke);
      mosaic->points = zigzag;
      return mosaic;
    }
  }
}

void DrawLabels(px::os::Canvas& canvas) {
  // These white bands are painted after the annotations, so they cover the sample screen under the
  // header and labels.
  canvas.FillRectangle(0xFFFFFFFF, {0, 0, kSheetWidth, kHeaderHeight});
  canvas.FillRectangle(0xFFFFFFFF, {0, 0, kLabelWidth, kSheetHeight});
  for (int kind = 0; kind < kKinds; ++kind) {
    canvas.DrawText(kKindNames[kind], kLabelFont, kLabelColour, {8, kHeaderHeight + kind * kCellHeight + 60.0f});
  }
  for (int column = 0; column < kColumns; ++column) {
    const float left = kLabelWidth + column * kCellWidth;
    canvas.DrawText(kLevelNames[column / kPaletteSize], kLabelFont, kLabelColour, {left + 34, 12});
    canvas.FillRectangle(kPalette[column % kPaletteSize], {left + 8, 12, 20, 20});
    // The thin outline keeps pale swatches visible on white.
    canvas.DrawRectangle({kLabelColour, 1}, {left + 8, 12, 20, 20});
  }
}

bool WriteSheet(const wchar_t* path) {
  const px::os::PixelImage screen = SampleScreen();
  px::os::PixelImage mosaic;
  // The mosaic source is built once from the whole sample screen, using its width as row stride,
  // and shared by every mosaic annotation.
  BuildMosaicImage(screen.pixels.data(), screen.width, screen.height, screen.width, mosaic);
  Gdiplus::Bitmap sheet(kSheetWidth, kSheetHeight, PixelFormat32bppARGB);
  {
    // The inner block destroys the Graphics and canvas before SavePng reads the bitmap.
    Gdiplus::Graphics graphics(&sheet);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    px::os::win32::GdiplusCanvas canvas(graphics);
    // Order matters: the background goes first, then the annotations, then the labels over them.
    canvas.DrawImage(screen);
    for (int kind = 0; kind < kKinds; ++kind) {
      for (int column = 0; column < kColumns; ++column) {
        const float left = kLabelWidth + column * kCellWidth, top = kHeaderHeight + kind * kCellHeight;
        // The canvas also serves as the text measurer.
        const auto annotation =
            MakeAnnotation(kind, column / kPaletteSize, kPalette[column % kPaletteSize], left, top, canvas);
        annotation->Draw(canvas, &mosaic);
      }
    }
    DrawLabels(canvas);
  }
  return px::os::win32::SavePng(sheet, path);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: annotation_sheet OUTPUT.png\n");
    return 2;
  }
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  // GDI+ must be running before WriteSheet creates its bitmap.
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) {
    std::fprintf(stderr, "annotation_sheet: GDI+ did not start\n");
    return 1;
  }
  const bool written = WriteSheet(argv[1]);
  // Shutdown comes only after WriteSheet has returned, so its GDI+ objects are already destroyed.
  Gdiplus::GdiplusShutdown(token);
  if (!written) {
    std::fprintf(stderr, "annotation_sheet: could not write %ls\n", argv[1]);
    return 1;
  }
  std::printf("annotation_sheet: wrote %ls\n", argv[1]);
  return 0;
}
