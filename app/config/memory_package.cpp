/*
 * Supplies minizip file callbacks that read from a MemoryPackage buffer. Open returns the package
 * passed as opaque, so every later call receives it as stream, while write, close and error do
 * nothing and report 0. Reads and seeks only move position, and they keep it between 0 and size.
 */
#include "config/memory_package.h"

#include <algorithm>
#include <cstring>

namespace px::config {
namespace {

voidpf Open(voidpf opaque, const void*, int) { return opaque; }

uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }

int Close(voidpf, voidpf) { return 0; }

int TestError(voidpf, voidpf) { return 0; }

}  // namespace

uLong MemoryPackageRead(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* package = static_cast<MemoryPackage*>(stream);
  const uint64_t left = package->size - package->position;
  // A read at or past the end copies nothing and returns 0, which the zip reader takes as the end
  // of data.
  const uint64_t count = std::min<uint64_t>(size, left);
  if (count > 0) std::memcpy(buffer, package->bytes + package->position, count);
  package->position += count;
  return static_cast<uLong>(count);
}

ZPOS64_T MemoryPackageTell(voidpf, voidpf stream) { return static_cast<MemoryPackage*>(stream)->position; }

long MemoryPackageSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* package = static_cast<MemoryPackage*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = package->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = package->size; break;
    default: return -1;
  }
  // The unsigned offset is reinterpreted as signed, so seeking -22 from the end of a 100-byte
  // package lands at 78.
  const auto signed_offset = static_cast<int64_t>(offset);
  if (signed_offset < 0) {
    const uint64_t back = 0 - static_cast<uint64_t>(signed_offset);
    if (back > base) return -1;
    package->position = base - back;
    return 0;
  }
  // Comparing against size - base avoids overflow in base + offset. An offset equal to that
  // difference puts the position exactly at the end.
  if (static_cast<uint64_t>(signed_offset) > package->size - base) return -1;
  package->position = base + static_cast<uint64_t>(signed_offset);
  return 0;
}

zlib_filefunc64_def MemoryPackageOperations(MemoryPackage* package) {
  zlib_filefunc64_def operations = {};
  operations.zopen64_file = Open;
  operations.zread_file = MemoryPackageRead;
  operations.zwrite_file = Write;
  operations.ztell64_file = MemoryPackageTell;
  operations.zseek64_file = MemoryPackageSeek;
  operations.zclose_file = Close;
  operations.zerror_file = TestError;
  operations.opaque = package;
  return operations;
}

}  // namespace px::config
