// px_notifyMessage: the exported way to show a notice.
#include "core/text.h"
#include "library/library.h"
#include "pxlib.h"
#include "tools/notices/notice_model.h"

extern "C" PXLIB_API void px_notifyMessage(const PX_CHAR* text, int duration_ms, int x, int y) {
  px::library::TheLibrary().notices().Notify(px::core::TextFrom(text, px::tools::kMaxNoticeChars), duration_ms, x,
                                             y);
}
