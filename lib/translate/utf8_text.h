// Texts of the web services: UTF-16 in the library, UTF-8 on the wire, and the
// zero-terminated arrays that the web exports hand to their callers.
#pragma once

#include <string>
#include <string_view>

#include "os/platform.h"
#include "pxlib.h"

namespace px::translate {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromText(const os::Text& text);

// UTF-8 to UTF-16; every malformed byte becomes U+FFFD.
os::Text TextFromUtf8(std::string_view bytes);

// The text without Unicode white space at either end.
os::Text TrimWhiteSpace(const os::Text& text);

// The whole zero-terminated text at `text`; empty for null.
os::Text WholeText(const PX_CHAR* text);

// Zero-terminated copies allocated with new[]; the caller releases them with delete[].
char* NewExportedBytes(const std::string& bytes);
PX_CHAR* NewExportedText(const os::Text& text);

}  // namespace px::translate
