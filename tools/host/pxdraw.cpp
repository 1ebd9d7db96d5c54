// pxdraw: draws a picture from a small vector description and writes it as a PNG.
//
//   pxdraw SOURCE.shape OUTPUT.png
//
// The description has one command per line ("#" starts a comment). Coordinates and
// lengths are pixels (fractions allowed); COLOR is RRGGBB or RRGGBBAA in hexadecimal.
//   size W H                          the picture's size (first command)
//   rect X Y W H COLOR                a filled rectangle
//   round X Y W H R COLOR             a filled rectangle with corners of radius R
//   circle CX CY R COLOR              a filled circle
//   ring CX CY R WIDTH COLOR          a circle outline
//   line X1 Y1 X2 Y2 WIDTH COLOR      a thick line with round ends
//   poly COLOR X1 Y1 X2 Y2 X3 Y3 ...  a filled polygon (even-odd rule)
//   text X Y CELL COLOR TEXT          digits, capitals, "+" and "-" from a 3 x 5 grid
//                                     of CELL-sized squares, top left at X, Y
// Shapes are painted in order over a transparent picture, smoothed by 4 x 4 samples.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each pixel is tested at a 4 x 4 grid of points, so coverage moves in steps of 1/16.
constexpr int kSamples = 4;
// This caps each side, so the canvas holds at most 1024 x 1024 colours.
constexpr int kMaxSide = 1024;

// Channels run from 0 to 1.
struct Color {
  double r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
  int width = 0;
  int height = 0;
  // Premultiplied means r, g and b are already scaled by a. Paint blends in this form, and
  // EncodePng divides a back out.
  std::vector<Color> pixels;  // premultiplied
};

using Inside = std::function<bool(double, double)>;

// Six digits get an opaque alpha appended. For example, "FF8000" becomes 0xFF8000FF, giving r = 1,
// g = 128/255, b = 0 and a = 1. Any non-hex character leaves end short of the terminator, so the
// colour is rejected.
bool ParseColor(const std::string& text, Color* color) {
  if (text.size() != 6 && text.size() != 8) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0') return false;
  const unsigned long rgba = text.size() == 6 ? (value << 8) | 0xFF : value;
  color->r = ((rgba >> 24) & 0xFF) / 255.0;
  color->g = ((rgba >> 16) & 0xFF) / 255.0;
  color->b = ((rgba >> 8) & 0xFF) / 255.0;
  color->a = (rgba & 0xFF) / 255.0;
  return true;
}

// Paints `color` over every pixel of the box by the share of its samples inside.
void Paint(Canvas& canvas, double x0, double y0, double x1, double y1, const Color& color, const Inside& inside) {
  // The box is clipped to the canvas. Right and bottom reach one pixel past the rounded-up edge,
  // so an edge pixel is still sampled. For x1 = 10, pixel 10 is tested and the shape's own test
  // decides each sample.
  const int left = std::max(0, static_cast<int>(std::floor(x0)));
  const int top = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(canvas.width, static_cast<int>(std::ceil(x1)) + 1);
  const int bottom = std::min(canvas.height, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Sample points sit at offsets 0.125, 0.375, 0.625 and 0.875 inside the pixel.
          hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples) ? 1 : 0;
        }
      }
      // Untouched pixels keep their value exactly.
      if (hits == 0) continue;
      // The colour's alpha is scaled by coverage: an opaque colour hitting 8 of 16 samples blends
      // at 0.5.
      const double alpha = color.a * hits / (kSamples * kSamples);
      Color& p = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
      // This is source-over in premultiplied form: the source's contribution is color times alpha,
      // and the old value is kept by 1 - alpha.
      p.r = color.r * alpha + p.r * (1 - alpha);
      p.g = color.g * alpha + p.g * (1 - alpha);
      p.b = color.b * alpha + p.b * (1 - alpha);
      p.a = alpha + p.a * (1 - alpha);
    }
  }
}

// The point is projected onto the segment, with t clamped to [0, 1], so beyond either end the
// nearest endpoint counts. Measured against a width, this gives lines round ends. A zero-length
// segment measures to its single point.
double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length2 = dx * dx + dy * dy;
  const double t = length2 == 0 ? 0 : std::clamp(((px - x1) * dx + (py - y1) * dy) / length2, 0.0, 1.0);
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

// This is an even-odd crossing test. Each edge spanning py that lies to the right of the point
// flips the answer. Since yi and yj differ on any edge that passes the first test, the division
// never divides by zero.
bool InPolygon(const std::vector<double>& xy, double px, double py) {
  bool inside = false;
  const size_t n = xy.size() / 2;
  // j trails i, starting at the last vertex, so the closing edge is tested too.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// Rows of a 3 x 5 glyph, three bits each, the high bit on the left.
const uint8_t* Glyph(char c) {
  static const uint8_t kDigits[10][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
      {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
  static const uint8_t kLetters[26][5] = {
      {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
      {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2}, {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7},
      {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2}, {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5},
      {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2}, {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5},
      {5, 5, 2, 2, 2}, {7, 1, 2, 4, 7}};
  static const uint8_t kPlus[5] = {0, 2, 7, 2, 0};
  static const uint8_t kMinus[5] = {0, 0, 7, 0, 0};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  if (c == '+') return kPlus;
  if (c == '-') return kMinus;
  // Any other character, including lower case and spaces, has no glyph.
  return nullptr;
}

// Glyphs are 3 cells wide and advance 4 cells, leaving a one-cell gap. With cell 2, the third
// character starts at x + 16.
bool DrawText(Canvas& canvas, double x, double y, double cell, const Color& color, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = Glyph(text[i]);
    // Glyphs before the unknown character are already painted when this fails.
    if (rows == nullptr) return false;
    const double left = x + i * 4 * cell;
    Paint(canvas, left, y, left + 3 * cell, y + 5 * cell, color, [=](double px, double py) {
      // Truncation would map points just left of or above the glyph to column or row 0, so the
      // bounds checks below reject them first.
      const int col = static_cast<int>((px - left) / cell);
      const int row = static_cast<int>((py - y) / cell);
      // Column 0 reads bit 2, the left bit of the row.
      return px >= left && py >= y && col < 3 && row < 5 && ((rows[row] >> (2 - col)) & 1) != 0;
    });
  }
  return true;
}

// The name is compared before any input is read, so a non-matching branch consumes nothing. A
// matching command with missing numbers or a bad colour returns false. Tokens after the last
// expected one are ignored.
bool Command(Canvas& canvas, std::istringstream& in, const std::string& name) {
  std::string color_text;
  Color color;
  double v[6] = {};
  auto numbers = [&](int count) {
    for (int i = 0; i < count; ++i) {
      if (!(in >> v[i])) return false;
    }
    return true;
  };
  auto colour = [&] { return (in >> color_text) && ParseColor(color_text, &color); };
  if (name == "rect" && numbers(4) && colour()) {
    Paint(canvas, v[0], v[1], v[0] + v[2], v[1] + v[3], color,
          [=](double x, double y) { return x >= v[0] && x < v[0] + v[2] && y >= v[1] && y < v[1] + v[3]; });
    return true;
  }
  if (name == "round" && numbers(5) && colour()) {
    Paint(canvas, v[0], v[1], v[0] + v[2], v[1] + v[3], color, [=](double x, double y) {
      // Clamping into the rectangle shrunk by the radius finds the nearest point of that inner
      // rectangle. Inside the inner cross this is the sample itself, at distance 0, so only the
      // corners get rounded.
      const double cx = std::clamp(x, v[0] + v[4], v[0] + v[2] - v[4]);
      const double cy = std::clamp(y, v[1] + v[4], v[1] + v[3] - v[4]);
      return x >= v[0] && x < v[0] + v[2] && y >= v[1] && y < v[1] + v[3] && std::hypot(x - cx, y - cy) <= v[4];
    });
    return true;
  }
  if (name == "circle" && numbers(3) && colour()) {
    Paint(canvas, v[0] - v[2], v[1] - v[2], v[0] + v[2], v[1] + v[2], color,
          [=](double x, double y) { return std::hypot(x - v[0], y - v[1]) <= v[2]; });
    return true;
  }
  if (name == "ring" && numbers(4) && colour()) {
    // The band is centred on radius R, so it reaches R + WIDTH/2 outward, and the box is padded to
    // that.
    const double outer = v[2] + v[3] / 2;
    Paint(canvas, v[0] - outer, v[1] - outer, v[0] + outer, v[1] + outer, color,
          [=](double x, double y) { return std::fabs(std::hypot(x - v[0], y - v[1]) - v[2]) <= v[3] / 2; });
    return true;
  }
  if (name == "line" && numbers(5) && colour()) {
    // h is half the width; the segment's bounding box grows by h on every side.
    const double h = v[4] / 2;
    Paint(canvas, std::min(v[0], v[2]) - h, std::min(v[1], v[3]) - h, std::max(v[0], v[2]) + h,
          std::max(v[1], v[3]) + h, color,
          [=](double x, double y) { return SegmentDistance(x, y, v[0], v[1], v[2], v[3]) <= h; });
    return true;
  }
  if (name == "poly" && colour()) {
    std::vector<double> xy;
    // All remaining numbers are read, stopping at the first token that is not a number.
    for (double value; in >> value;) xy.push_back(value);
    // A polygon needs at least three points, given as whole x, y pairs.
    if (xy.size() < 6 || xy.size() % 2 != 0) return false;
    double x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
    for (size_t i = 0; i < xy.size(); i += 2) {
      x0 = std::min(x0, xy[i]), x1 = std::max(x1, xy[i]);
      y0 = std::min(y0, xy[i + 1]), y1 = std::max(y1, xy[i + 1]);
    }
    // xy is captured by reference; Paint runs before xy goes out of scope.
    Paint(canvas, x0, y0, x1, y1, color, [&xy](double x, double y) { return InPolygon(xy, x, y); });
    return true;
  }
  std::string text;
  // TEXT is a single token without spaces.
  if (name == "text" && numbers(3) && colour() && (in >> text)) return DrawText(canvas, v[0], v[1], v[2], color, text);
  return false;
}

// Each chunk is written as: the data length in big-endian order, then the type and data, then a
// CRC over the type and data.
void Chunk(std::string& png, const char* type, const std::string& data) {
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(length >> shift);
  const std::string body = std::string(type, 4) + data;
  png += body;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                   static_cast<uInt>(body.size())));
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(crc >> shift);
}

std::string EncodePng(const Canvas& canvas) {
  std::string raw;
  for (int y = 0; y < canvas.height; ++y) {
    // Each scanline starts with its filter type byte.
    raw += '\0';  // no filter
    for (int x = 0; x < canvas.width; ++x) {
      const Color& p = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
      const double a = p.a;
      auto channel = [a](double premultiplied) {
        // The colour is divided by alpha to undo premultiplying, then clamped and scaled to
        // 0..255. Fully transparent pixels are written as 0.
        return static_cast<char>(std::lround(a == 0 ? 0 : std::clamp(premultiplied / a, 0.0, 1.0) * 255));
      };
      raw += channel(p.r);
      raw += channel(p.g);
      raw += channel(p.b);
      raw += static_cast<char>(std::lround(a * 255));
    }
  }
  // compressBound sizes a buffer that always fits, and compress2 then shrinks packed_size to the
  // bytes it used.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  packed.resize(packed_size);

  std::string header;
  for (uint32_t side : {static_cast<uint32_t>(canvas.width), static_cast<uint32_t>(canvas.height)}) {
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
  }
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits per channel, RGBA, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pxdraw SOURCE.shape OUTPUT.png\n");
    return 2;
  }
  std::ifstream source(argv[1]);
  if (!source) {
    std::fprintf(stderr, "pxdraw: cannot read %s\n", argv[1]);
    return 1;
  }
  Canvas canvas;
  std::string line;
  for (int number = 1; std::getline(source, line); ++number) {
    // Everything from "#" onward is dropped before parsing.
    std::istringstream in(line.substr(0, line.find('#')));
    std::string name;
    if (!(in >> name)) continue;
    bool ok = false;
    if (name == "size") {
      // canvas.width == 0 allows only one size command, and only before any shape.
      ok = canvas.width == 0 && (in >> canvas.width >> canvas.height) && canvas.width > 0 &&
           canvas.height > 0 && canvas.width <= kMaxSide && canvas.height <= kMaxSide;
      if (ok) canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, Color{});
    } else {
      // A shape before any size fails, because the width is still 0.
      ok = canvas.width > 0 && Command(canvas, in, name);
    }
    if (!ok) {
      std::fprintf(stderr, "%s:%d: cannot draw: %s\n", argv[1], number, line.c_str());
      return 1;
    }
  }
  // A file holding only blank or comment lines never sets a size.
  if (canvas.width == 0) {
    std::fprintf(stderr, "%s: no size\n", argv[1]);
    return 1;
  }
  // The output is opened only after every line has parsed, so a bad source leaves OUTPUT
  // untouched.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  const std::string png = EncodePng(canvas);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return out.flush() ? 0 : 1;
}
