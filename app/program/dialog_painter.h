// Paints the main dialog on a canvas: GDI+ in the program, the recording canvas in tests.
#pragma once

#include <array>
#include <string>

#include "config/text.h"
#include "program/button_slots.h"
#include "program/dialog_layout.h"
#include "pxlib.h"

namespace px::program {

namespace colours {
constexpr uint32_t kBackground = 0xFF1E2329;
constexpr uint32_t kTitleBar = 0xFF14181C;
constexpr uint32_t kPanel = 0xFF262C33;
constexpr uint32_t kText = 0xFFE8EAED;
constexpr uint32_t kDimText = 0xFF8A939C;
constexpr uint32_t kAccent = 0xFF2E9CCA;
constexpr uint32_t kSelected = 0xFFF0A030;
constexpr uint32_t kLabel = 0xFF303841;
constexpr uint32_t kButton = 0xFF37414B;
constexpr uint32_t kHover = 0xFF44505C;
}  // namespace colours

struct DialogView {
  config::Text title;
  config::Text font_family = u"Tahoma";
  const PX_PICTURE* picture = nullptr;  // the current model's, null when none
  config::Text model_name;
  config::Text not_found;  // shown in place of the picture without a model
  SlotLabels labels;
  std::array<config::Text, config::kSlotCount> mark_texts;
  int selected_slot = -1;
  std::array<config::Text, kPanelItemCount> captions;
  std::array<bool, kPanelItemCount> enabled{};
  std::array<bool, kPanelItemCount> checked{};
  config::Text version;
  config::Text model_version;  // the model version label; empty hides it
};

// The model version label: the "model version" text (`model_version_text`, "Mod:" when
// the language table has none) and the model package version. Empty, so hidden, when
// there is no current model or the package carries no version.
config::Text ModelVersionLabel(const config::Text& model_version_text, const std::string& package_version,
                               bool has_model);

// The numbers on the marks: the model's own mark text where it has one, else the running
// number among the shown slots.
std::array<config::Text, config::kSlotCount> MarkTexts(const config::MODEL_DEF* model, const SlotLabels& labels);

void PaintDialog(os::Canvas& canvas, const DialogLayout& layout, const DialogView& view);

}  // namespace px::program
