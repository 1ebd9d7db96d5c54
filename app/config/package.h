// A resource package: a zip archive whose members are deflated and, except folder
// entries, encrypted with the package password. Opened over bytes in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/memory_package.h"

namespace px::config {

// Largest member sizes the reader accepts: descriptions and pictures.
constexpr uint64_t kMaxTextMember = 4u << 20;
constexpr uint64_t kMaxPictureMember = 32u << 20;

struct PackageMember {
  std::string path;  // as stored, with its folders
  bool encrypted = false;
  uint64_t size = 0;  // uncompressed
};

class Package {
 public:
  // An empty package when `bytes` is not a zip archive: every lookup fails.
  Package(std::vector<uint8_t> bytes, std::string password);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  bool IsOpen() const { return archive_ != nullptr; }

  // Every member in directory order.
  std::vector<PackageMember> Members() const;

  // The whole content of the first member whose path ends with `name`, compared
  // without regard to case; nothing when there is none, it is larger than `limit`,
  // or it cannot be read (bad password, damaged data, wrong checksum).
  std::optional<std::vector<uint8_t>> Read(const std::string& name, uint64_t limit) const;

  // Member by name into a caller's buffer. Without a buffer: the member's size.
  // With one: reads at most capacity - 1 bytes, puts a zero byte after them and
  // returns their number. 0 when there is no such member or it cannot be read.
  uint64_t ReadInto(const std::string& name, uint8_t* buffer, size_t capacity) const;

 private:
  bool GoToMember(const std::string& name, PackageMember* member) const;
  std::optional<std::vector<uint8_t>> ReadCurrent(uint64_t limit) const;

  std::vector<uint8_t> bytes_;
  std::string password_;
  mutable MemoryPackage memory_;
  void* archive_ = nullptr;
};

// True when `path` ends with `name`, compared without regard to (ASCII) case.
bool EndsWithNoCase(const std::string& path, const std::string& name);

// The part of `path` after its last "/", lower-cased.
std::string LeafNameLower(const std::string& path);

}  // namespace px::config
