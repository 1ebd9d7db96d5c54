// The clipboard port: the system clipboard, opened for one short read or write at a
// time and closed again at once, so that no other program waits for it while we work.
// Reached through os::Clipboard(), like the thread port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "os/canvas.h"
#include "os/platform.h"

namespace px::os {

using ClipboardFormat = uint32_t;

// The standard formats the library reads or writes; others are registered by name.
constexpr ClipboardFormat kClipboardBitmap = 2;  // a device bitmap, written from an image
constexpr ClipboardFormat kClipboardDib = 8;     // a packed device-independent bitmap
constexpr ClipboardFormat kClipboardUnicodeText = 13;

struct ClipboardBlock {
  ClipboardFormat format = 0;
  std::vector<uint8_t> bytes;
};

class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  // The id of the format registered under `name` ("Rich Text Format", "HTML Format");
  // 0 when the system refuses.
  virtual ClipboardFormat RegisterFormat(const Text& name) = 0;
  // A number that changes whenever any program changes the clipboard.
  virtual uint32_t SequenceNumber() = 0;
  // The formats offered now, in the order their owner put them; empty when the
  // clipboard is empty or stayed busy.
  virtual std::vector<ClipboardFormat> Formats() = 0;
  // The block of `format`, at most `max_bytes` (a longer one is refused: false). False
  // when the format is not offered, its owner cannot render it or the clipboard stayed
  // busy.
  virtual bool Read(ClipboardFormat format, size_t max_bytes, std::vector<uint8_t>* bytes) = 0;
  // Empties the clipboard and puts every block (a device bitmap goes through PutImage);
  // `owner` becomes its owner. False when the clipboard stayed busy (it is left as it
  // was) or the system refused a block.
  virtual bool Replace(const std::vector<ClipboardBlock>& blocks, WindowId owner) = 0;
  // Empties the clipboard and puts `image` as a device bitmap (readers get the packed
  // form as well, which the system makes from it).
  virtual bool PutImage(const PixelImage& image, WindowId owner) = 0;
};

// The clipboard of the platform the library runs on. Busy means another program held
// it through every attempt: the port tries a few times, a short pause apart.
ClipboardPort& Clipboard();

}  // namespace px::os
