// Feeds PX_ExecuteAction any code, edge, length, parameter list and unterminated text.
// The list lives in a 256-byte buffer, the most a caller may pass, so any read past
// it is a fault.
#include <cstdint>
#include <cstring>
#include <memory>

#include "os/sim/sim_platform.h"
#include "pxlib.h"

namespace {

constexpr size_t kHeader = 6;  // code, edge, length (int32)
constexpr int kListLength = 256;
constexpr size_t kTextLength = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  // No worker runs here: every action, slow parts included, runs on this thread.
  const uint8_t code = data[0];
  const int pressed = data[1] & 1;
  const bool null_list = (data[1] & 2) != 0;
  int32_t length = 0;
  std::memcpy(&length, data + 2, sizeof(length));
  data += kHeader;
  size -= kHeader;

  auto list = std::make_unique<uint8_t[]>(kListLength);
  std::memset(list.get(), 0, kListLength);
  const size_t list_bytes = size < kListLength ? size : kListLength;
  std::memcpy(list.get(), data, list_bytes);
  data += list_bytes;
  size -= list_bytes;

  auto text = std::make_unique<PX_CHAR[]>(kTextLength);
  for (size_t i = 0; i < kTextLength; ++i) text[i] = static_cast<PX_CHAR>(i < size ? data[i] + 1 : u'a');

  const int result = PX_ExecuteAction(code, null_list ? nullptr : list.get(), length, pressed, text.get());
  if (result != 1 && result != 256) __builtin_trap();
  px::sim::Sim().input.Reset();
  px::sim::Sim().shell.Reset();
  return 0;
}
