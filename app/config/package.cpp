/*
 * Reads the members of a zip archive held in memory. A member is found by a case-insensitive path
 * suffix and its stored bytes are read raw. They are decrypted with the package password when
 * flagged, then inflated or taken as stored, and checked against the directory's CRC-32.
 * GoToMember leaves the archive positioned on the found member and ReadCurrent reads whatever
 * member is current, so they must run in that order with no other archive call between. Size
 * limits are checked against the directory before any bytes are read.
 */
#include "config/package.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "config/zip_crypto.h"

namespace px::config {
namespace {

constexpr int kStored = 0;
constexpr int kDeflated = 8;
constexpr uint32_t kFlagEncrypted = 1;
constexpr uint32_t kFlagDataDescriptor = 8;
constexpr size_t kMaxPathBytes = 1024;
constexpr unsigned kChunk = 64 * 1024;

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

struct RawMember {
  unz_file_info64 info;
  std::vector<uint8_t> bytes;  // as stored: encryption header and compressed data
};

// Inflates raw deflate data that must give exactly `size` bytes. One byte of room more
// lets inflate finish an empty member and shows a member that gives too much.
std::optional<std::vector<uint8_t>> Inflate(const uint8_t* data, size_t length, uint64_t size) {
  std::vector<uint8_t> out(static_cast<size_t>(size) + 1);
  z_stream stream = {};
  // Negative window bits select raw deflate with no zlib header, which is how zip members store
  // it.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<uint8_t*>(data);
  stream.avail_in = static_cast<uInt>(length);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  // One Z_FINISH call suffices because all the input and an output buffer larger than expected are
  // given at once. Anything short of the stream end, or a different byte count, is rejected.
  const int result = inflate(&stream, Z_FINISH);
  const bool complete = result == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  if (!complete) return std::nullopt;
  out.resize(static_cast<size_t>(size));
  return out;
}

// Decrypts a member's stored bytes in place and drops the encryption header; false
// when the header does not match the password.
bool DecryptMember(RawMember& raw, const std::string& password) {
  if (raw.bytes.size() < kEncryptionHeaderSize) return false;
  ZipCipher cipher(password);
  // The whole block, header included, goes through the cipher, because the cipher state left after
  // the header is what decrypts the data.
  cipher.Decrypt(raw.bytes.data(), raw.bytes.size());
  // The last header byte checks the password. It must equal the top byte of the CRC, or bits 8 to
  // 15 of dosDate when the sizes follow the data in a descriptor.
  const uint8_t check = (raw.info.flag & kFlagDataDescriptor) != 0 ? static_cast<uint8_t>(raw.info.dosDate >> 8)
                                                                   : static_cast<uint8_t>(raw.info.crc >> 24);
  if (raw.bytes[kEncryptionHeaderSize - 1] != check) return false;
  raw.bytes.erase(raw.bytes.begin(), raw.bytes.begin() + kEncryptionHeaderSize);
  return true;
}

}  // namespace

bool EndsWithNoCase(const std::string& path, const std::string& name) {
  if (name.size() > path.size()) return false;
  return std::equal(name.rbegin(), name.rend(), path.rbegin(),
                    [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

std::string LeafNameLower(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  std::transform(leaf.begin(), leaf.end(), leaf.begin(), LowerAscii);
  return leaf;
}

Package::Package(std::vector<uint8_t> bytes, std::string password)
    : bytes_(std::move(bytes)), password_(std::move(password)) {
  // memory_ points into bytes_, which is never resized and cannot be copied with the object, so
  // the pointer lasts as long as the archive.
  memory_.bytes = bytes_.data();
  memory_.size = bytes_.size();
  // An empty buffer leaves archive_ null without calling the reader. A non-zip buffer also gives
  // null from unzOpen2_64, and every lookup then fails.
  if (bytes_.empty()) return;
  zlib_filefunc64_def operations = MemoryPackageOperations(&memory_);
  archive_ = unzOpen2_64("package", &operations);
}

Package::~Package() {
  if (archive_ != nullptr) unzClose(archive_);
}

std::vector<PackageMember> Package::Members() const {
  std::vector<PackageMember> members;
  if (archive_ == nullptr) return members;
  for (int step = unzGoToFirstFile(archive_); step == UNZ_OK; step = unzGoToNextFile(archive_)) {
    unz_file_info64 info;
    // The buffer is zeroed and holds one byte more than the length given to the reader, so the
    // path is always terminated.
    char path[kMaxPathBytes + 1] = {};
    // An entry whose information cannot be read ends the list, and the members gathered so far are
    // returned.
    if (unzGetCurrentFileInfo64(archive_, &info, path, kMaxPathBytes, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    members.push_back({path, (info.flag & kFlagEncrypted) != 0, info.uncompressed_size});
  }
  return members;
}

bool Package::GoToMember(const std::string& name, PackageMember* member) const {
  if (archive_ == nullptr) return false;
  for (int step = unzGoToFirstFile(archive_); step == UNZ_OK; step = unzGoToNextFile(archive_)) {
    unz_file_info64 info;
    char path[kMaxPathBytes + 1] = {};
    if (unzGetCurrentFileInfo64(archive_, &info, path, kMaxPathBytes, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The first match in directory order wins, and archive_ stays on that member for ReadCurrent.
    if (EndsWithNoCase(path, name)) {
      *member = {path, (info.flag & kFlagEncrypted) != 0, info.uncompressed_size};
      return true;
    }
  }
  return false;
}

std::optional<std::vector<uint8_t>> Package::ReadCurrent(uint64_t limit) const {
  RawMember raw;
  if (unzGetCurrentFileInfo64(archive_, &raw.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
  const uint64_t stored = raw.info.compressed_size;
  // Deflate grows incompressible data by a few bytes per block, never by a sixteenth.
  const uint64_t max_stored = limit + limit / 16 + kEncryptionHeaderSize + 64;
  if (raw.info.uncompressed_size > limit || stored > max_stored) return std::nullopt;
  int method = 0;
  int level = 0;
  // The final 1 opens the member raw: the reader returns the stored bytes untouched, and
  // decryption and inflation happen here.
  if (unzOpenCurrentFile2(archive_, &method, &level, 1) != UNZ_OK) return std::nullopt;
  raw.bytes.resize(static_cast<size_t>(stored));
  uint64_t done = 0;
  while (done < stored) {
    const unsigned want = static_cast<unsigned>(std::min<uint64_t>(kChunk, stored - done));
    const int got = unzReadCurrentFile(archive_, raw.bytes.data() + done, want);
    // A zero or negative count ends the loop, and the size check below turns a short read into
    // failure.
    if (got <= 0) break;
    done += static_cast<uint64_t>(got);
  }
  unzCloseCurrentFile(archive_);
  if (done != stored) return std::nullopt;
  if ((raw.info.flag & kFlagEncrypted) != 0 && !DecryptMember(raw, password_)) return std::nullopt;

  std::optional<std::vector<uint8_t>> content;
  if (method == kDeflated) {
    content = Inflate(raw.bytes.data(), raw.bytes.size(), raw.info.uncompressed_size);
  } else if (method == kStored && raw.bytes.size() == raw.info.uncompressed_size) {
    content = std::move(raw.bytes);
  }
  if (!content) return std::nullopt;
  // crc32 starting from 0 computes the standard checksum of the content, which must equal the
  // directory's value exactly.
  const uLong crc = crc32(0, content->data(), static_cast<uInt>(content->size()));
  if (crc != raw.info.crc) return std::nullopt;
  return content;
}

std::optional<std::vector<uint8_t>> Package::Read(const std::string& name, uint64_t limit) const {
  PackageMember member;
  if (!GoToMember(name, &member)) return std::nullopt;
  return ReadCurrent(limit);
}

uint64_t Package::ReadInto(const std::string& name, uint8_t* buffer, size_t capacity) const {
  PackageMember member;
  if (!GoToMember(name, &member)) return 0;
  // Without a buffer, the directory's uncompressed size is returned and nothing is read.
  if (buffer == nullptr) return member.size;
  if (capacity == 0) return 0;
  std::optional<std::vector<uint8_t>> content = ReadCurrent(kMaxPictureMember);
  if (!content) return 0;
  // One byte is kept for the terminator: a 20-byte member read into a 10-byte buffer copies 9
  // bytes, writes 0 at index 9 and returns 9.
  const size_t count = std::min(content->size(), capacity - 1);
  if (count > 0) std::memcpy(buffer, content->data(), count);
  buffer[count] = 0;
  return count;
}

}  // namespace px::config
