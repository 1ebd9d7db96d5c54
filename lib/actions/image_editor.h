// The image-editor link: the hue, saturation and lightness of Photoshop's active
// Hue/Saturation adjustment layer, which the wheel over the adjustment panel changes.
// Photoshop is reached through the COM session of the library's worker, and the scripts
// it runs are made from the three values alone.
#pragma once

#include "os/platform.h"

namespace px::actions {

struct EditorValues {
  int hue = 0;         // -180 to 180
  int saturation = 0;  // -100 to 100
  int lightness = 0;   // -100 to 100
};

// The running values and what changes them. Used on the worker only.
class ImageEditorLink {
 public:
  // Adds the increments, each value kept within its range, and applies the values to the
  // active Hue/Saturation adjustment layer, or to a new one. Nothing changes when the
  // editor cannot be reached.
  void EditorAdjust(int hue, int saturation, int lightness, os::ComSession* com);
  // Takes the values of the active adjustment layer: true when the editor answered with
  // three numbers. Any other answer (no document, no adjustment layer) resets them to 0;
  // an editor that cannot be reached leaves them as they are.
  bool EditorReadValues(os::ComSession* com);

  EditorValues Values() const { return values_; }

 private:
  EditorValues values_;
};

// The link the worker keeps for the life of the process.
ImageEditorLink& ImageEditor();

// The script that applies `values` (Photoshop's answer: "OK", "NO_DOC" or "ERR:" and
// the error), and the one that reads them back.
os::Text EditorSettingScript(const EditorValues& values);
os::Text EditorReadingScript();

}  // namespace px::actions
