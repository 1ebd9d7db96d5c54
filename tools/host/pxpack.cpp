// pxpack: builds a resource package, a zip archive whose members are deflated and,
// except folder entries, encrypted with the package password.
//
//   pxpack [--plain] OUTPUT TOP_FOLDER SOURCE_DIR...
//
// Every file under each SOURCE_DIR becomes the member TOP_FOLDER + its path below that
// folder; folders become folder entries. Members are written in name order with a
// fixed date, so the same sources always give the same archive. --plain leaves the
// members unencrypted.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/package_password.h"
#include "config/zip_crypto.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kVersion = 20;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kFlagEncrypted = 1;
constexpr uint16_t kDosTime = 0;                          // 00:00:00
constexpr uint16_t kDosDate = (44 << 9) | (1 << 5) | 1;  // 2024-01-01
constexpr uint32_t kFolderAttributes = 0x10;

struct Member {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = kStored;
  uint32_t crc = 0;
  uint32_t size = 0;
  std::vector<uint8_t> stored;
  uint32_t offset = 0;
  bool folder = false;
};

class Writer {
 public:
  void U16(uint16_t v) { bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
  void Bytes(const void* data, size_t count) {
    auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count);
  }
  std::vector<uint8_t> bytes;
};

bool Deflate(const std::vector<uint8_t>& input, std::vector<uint8_t>* output) {
  z_stream stream = {};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  output->resize(deflateBound(&stream, input.size()));
  stream.next_in = const_cast<uint8_t*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = output->data();
  stream.avail_out = static_cast<uInt>(output->size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  output->resize(stream.total_out);
  deflateEnd(&stream);
  return done;
}

// The eleven leading header bytes come from the member's checksum and name, so the
// archive is the same on every build; the twelfth is the checksum's high byte.
void PrependEncryptionHeader(Member& member, const std::string& password) {
  uint8_t header[px::config::kEncryptionHeaderSize];
  uint32_t seed = member.crc ^ static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.name.data()),
                                                           static_cast<uInt>(member.name.size())));
  for (size_t i = 0; i + 1 < sizeof(header); ++i) {
    seed = seed * 1103515245u + 12345u;
    header[i] = static_cast<uint8_t>(seed >> 16);
  }
  header[sizeof(header) - 1] = static_cast<uint8_t>(member.crc >> 24);
  member.stored.insert(member.stored.begin(), header, header + sizeof(header));
  px::config::ZipCipher cipher(password);
  cipher.Encrypt(member.stored.data(), member.stored.size());
  member.flags |= kFlagEncrypted;
}

bool MakeFileMember(const fs::path& source, const std::string& name, const std::string* password, Member* member) {
  std::ifstream in(source, std::ios::binary);
  if (!in) return false;
  std::vector<uint8_t> content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  member->name = name;
  member->method = kDeflated;
  member->size = static_cast<uint32_t>(content.size());
  member->crc = static_cast<uint32_t>(crc32(0, content.data(), static_cast<uInt>(content.size())));
  if (!Deflate(content, &member->stored)) return false;
  if (password != nullptr) PrependEncryptionHeader(*member, *password);
  return true;
}

// The fields a local header and a directory entry share, from the flags to the name length.
void SharedFields(Writer& out, const Member& m) {
  out.U16(m.flags);
  out.U16(m.method);
  out.U16(kDosTime);
  out.U16(kDosDate);
  out.U32(m.crc);
  out.U32(static_cast<uint32_t>(m.stored.size()));
  out.U32(m.size);
  out.U16(static_cast<uint16_t>(m.name.size()));
}

void LocalHeader(Writer& out, const Member& m) {
  out.U32(0x04034b50);
  out.U16(kVersion);
  SharedFields(out, m);
  out.U16(0);  // extra field
  out.Bytes(m.name.data(), m.name.size());
}

void DirectoryEntry(Writer& out, const Member& m) {
  out.U32(0x02014b50);
  out.U16(kVersion);  // made by
  out.U16(kVersion);  // needed
  SharedFields(out, m);
  out.U16(0);  // extra field
  out.U16(0);  // comment
  out.U16(0);  // disk
  out.U16(0);  // internal attributes
  out.U32(m.folder ? kFolderAttributes : 0);
  out.U32(m.offset);
  out.Bytes(m.name.data(), m.name.size());
}

std::vector<uint8_t> Archive(std::vector<Member>& members) {
  Writer out;
  for (Member& m : members) {
    m.offset = static_cast<uint32_t>(out.bytes.size());
    LocalHeader(out, m);
    out.Bytes(m.stored.data(), m.stored.size());
  }
  const auto directory_start = static_cast<uint32_t>(out.bytes.size());
  for (const Member& m : members) DirectoryEntry(out, m);
  const auto directory_size = static_cast<uint32_t>(out.bytes.size()) - directory_start;
  out.U32(0x06054b50);
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<uint16_t>(members.size()));
  out.U16(static_cast<uint16_t>(members.size()));
  out.U32(directory_size);
  out.U32(directory_start);
  out.U16(0);
  return out.bytes;
}

// Member name (with "/" separators) to source file; folders map to an empty path.
bool CollectSources(const std::string& top, const std::vector<fs::path>& folders,
                    std::map<std::string, fs::path>* sources) {
  (*sources)[top] = fs::path();
  for (const fs::path& folder : folders) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::string name = top + fs::relative(it->path(), folder).generic_string();
      if (it->is_directory()) {
        (*sources)[name + "/"] = fs::path();
      } else if (it->is_regular_file()) {
        (*sources)[name] = it->path();
      }
    }
    if (error) {
      std::fprintf(stderr, "pxpack: cannot read %s\n", folder.string().c_str());
      return false;
    }
  }
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: pxpack [--plain] OUTPUT TOP_FOLDER SOURCE_DIR...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
  if (plain) ++first;
  if (argc - first < 3) return Usage();
  const fs::path output = argv[first];
  std::string top = argv[first + 1];
  if (top.empty() || top.back() != '/') top += '/';
  std::vector<fs::path> folders(argv + first + 2, argv + argc);

  std::map<std::string, fs::path> sources;
  if (!CollectSources(top, folders, &sources)) return 1;
  const std::string password = px::config::PackagePassword();
  std::vector<Member> members;
  for (const auto& [name, source] : sources) {
    Member member;
    if (source.empty()) {
      member.name = name;
      member.folder = true;
    } else if (!MakeFileMember(source, name, plain ? nullptr : &password, &member)) {
      std::fprintf(stderr, "pxpack: cannot pack %s\n", source.string().c_str());
      return 1;
    }
    members.push_back(std::move(member));
  }
  const std::vector<uint8_t> archive = Archive(members);
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "pxpack: cannot write %s\n", output.string().c_str());
    return 1;
  }
  return 0;
}
