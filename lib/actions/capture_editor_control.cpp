/*
 * Keeps the capture editor for code 37 in one atomic pointer that any thread may set or read.
 */
#include "actions/capture_editor_control.h"

#include <atomic>

namespace px::actions {
namespace {

std::atomic<CaptureEditorControl*> g_editor{nullptr};

}  // namespace

void SetCaptureEditor(CaptureEditorControl* editor) { g_editor.store(editor); }

CaptureEditorControl* CaptureEditor() { return g_editor.load(); }

}  // namespace px::actions
