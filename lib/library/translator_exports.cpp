// px_translatorMessage and px_translatorDuration: text into the translator popup.
#include "core/text.h"
#include "library/library.h"
#include "pxlib.h"

extern "C" PXLIB_API void px_translatorMessage(const PX_CHAR* text, int /*duration_ms*/, int /*x*/, int /*y*/) {
  px::library::TheLibrary().translator().Message(px::core::TextFrom(text));
}

extern "C" PXLIB_API void px_translatorDuration(int /*duration_ms*/) {}
