// Feeds the package reader any bytes as an archive: every member is listed and read
// whole and into a small buffer.
#include <cstdint>
#include <vector>

#include "config/package.h"
#include "config/package_password.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  px::config::Package package(std::vector<uint8_t>(data, data + size), px::config::PackagePassword());
  for (const px::config::PackageMember& member : package.Members()) {
    package.Read(member.path, 1u << 20);
    uint8_t buffer[64];
    package.ReadInto(member.path, buffer, sizeof(buffer));
  }
  return 0;
}
