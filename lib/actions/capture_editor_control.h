// The capture editor as the action path sees it (code 37). The editor implements it;
// the call posts to the editor's own thread and returns.
#pragma once

namespace px::actions {

class CaptureEditorControl {
 public:
  virtual ~CaptureEditorControl() = default;
  // Opens the editor when it is closed, else closes it.
  virtual void Toggle() = 0;
};

// Set by the library while the editor's thread runs; null means none, and code 37 does
// nothing.
void SetCaptureEditor(CaptureEditorControl* editor);
CaptureEditorControl* CaptureEditor();

}  // namespace px::actions
