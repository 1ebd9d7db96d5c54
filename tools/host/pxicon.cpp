// pxicon: wraps PNG pictures into a Windows icon or cursor file (PNG-compressed images,
// as the system has read them since Windows Vista).
//
//   pxicon icon OUTPUT.ico PICTURE.png...
//   pxicon cursor OUTPUT.cur HOTX HOTY PICTURE.png
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The picture keeps the whole PNG file, which goes into the container unchanged; width and height
// come from its IHDR.
struct Picture {
  std::vector<uint8_t> bytes;
  uint32_t width = 0;
  uint32_t height = 0;
};

// PNG numbers are big-endian, while Put16 and Put32 write the container's little-endian fields.
uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

bool ReadPicture(const char* path, Picture* picture) {
  std::ifstream file(path, std::ios::binary);
  // An unreadable file leaves bytes empty, and the size check below rejects it.
  picture->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes covers the signature, the first chunk's length and type, and IHDR's width at offset
  // 16 and height at offset 20.
  if (picture->bytes.size() < 24 || std::memcmp(picture->bytes.data(), kSignature, 8) != 0 ||
      std::memcmp(picture->bytes.data() + 12, "IHDR", 4) != 0) {
    std::fprintf(stderr, "pxicon: %s is not a PNG picture\n", path);
    return false;
  }
  picture->width = BigEndian32(picture->bytes.data() + 16);
  picture->height = BigEndian32(picture->bytes.data() + 20);
  // The 256 limit exists because each directory size is a single byte, with 0 standing for 256.
  if (picture->width == 0 || picture->width > 256 || picture->height == 0 || picture->height > 256) {
    std::fprintf(stderr, "pxicon: %s is not between 1 and 256 pixels on a side\n", path);
    return false;
  }
  return true;
}

// The directory: type 1 (icon) or 2 (cursor); per image its size (0 for 256), for a
// cursor the hot spot where an icon keeps planes and bits per pixel.
std::vector<uint8_t> Container(const std::vector<Picture>& pictures, bool cursor, uint32_t hot_x, uint32_t hot_y) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, cursor ? 2 : 1);
  Put16(out, static_cast<uint32_t>(pictures.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per picture; with two
  // pictures, the first image sits at offset 38.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(pictures.size());
  for (const Picture& picture : pictures) {
    out.push_back(picture.width == 256 ? 0 : static_cast<uint8_t>(picture.width));
    out.push_back(picture.height == 256 ? 0 : static_cast<uint8_t>(picture.height));
    // The colour count and reserved byte are both 0.
    out.push_back(0);
    out.push_back(0);
    Put16(out, cursor ? hot_x : 1);
    Put16(out, cursor ? hot_y : 32);
    Put32(out, static_cast<uint32_t>(picture.bytes.size()));
    Put32(out, offset);
    // Offsets accumulate in the same order in which the pictures are appended below.
    offset += static_cast<uint32_t>(picture.bytes.size());
  }
  for (const Picture& picture : pictures) out.insert(out.end(), picture.bytes.begin(), picture.bytes.end());
  return out;
}

int Usage() {
  std::fprintf(stderr, "usage: pxicon icon OUTPUT.ico PICTURE.png...\n       pxicon cursor OUTPUT.cur HOTX HOTY PICTURE.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // argc of at least 4 guarantees an icon at least one picture.
  if (argc < 4) return Usage();
  const bool cursor = std::strcmp(argv[1], "cursor") == 0;
  if (!cursor && std::strcmp(argv[1], "icon") != 0) return Usage();
  // A cursor takes exactly one picture, after its two hot-spot arguments.
  if (cursor && argc != 6) return Usage();
  std::vector<Picture> pictures;
  for (int i = cursor ? 5 : 3; i < argc; ++i) {
    Picture picture;
    if (!ReadPicture(argv[i], &picture)) return 1;
    pictures.push_back(std::move(picture));
  }
  // atoi turns non-numeric text into 0.
  const uint32_t hot_x = cursor ? static_cast<uint32_t>(std::atoi(argv[3])) : 0;
  const uint32_t hot_y = cursor ? static_cast<uint32_t>(std::atoi(argv[4])) : 0;
  const std::vector<uint8_t> bytes = Container(pictures, cursor, hot_x, hot_y);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "pxicon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
