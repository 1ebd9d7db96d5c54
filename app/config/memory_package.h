// A package held in memory, and the zip reader's file operations over it.
#pragma once

#include <minizip/ioapi.h>

#include <cstdint>

namespace px::config {

struct MemoryPackage {
  const uint8_t* bytes = nullptr;
  uint64_t size = 0;
  uint64_t position = 0;
};

// The reader's file operations; `opaque` of the result points to `package`, which
// must outlive every archive opened with them.
zlib_filefunc64_def MemoryPackageOperations(MemoryPackage* package);

// The operations themselves, for tests.
uLong MemoryPackageRead(voidpf opaque, voidpf stream, void* buffer, uLong size);
ZPOS64_T MemoryPackageTell(voidpf opaque, voidpf stream);
// Moves to `offset` (read as a signed number) from the start, the position or the
// end. Fails (-1) for a position below 0 or past the end; the end itself is allowed.
long MemoryPackageSeek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);

}  // namespace px::config
