// Where the main dialog draws its parts: the title bar with its hide and minimise marks,
// the mouse picture with a numbered mark per slot and a label column, and the settings
// panel on the right. Coordinates are the dialog's client pixels.
#pragma once

#include <array>
#include <vector>

#include "config/model_description.h"
#include "os/canvas.h"

namespace px::program {

enum class PanelItem {
  kButtonHeading,
  kModelList,
  kReset,
  kGlobalHeading,
  kLeftHand,
  kLanguage,
  kSlowdownEnable,
  kSlowdownKey,
  kUpdates,
};
constexpr size_t kPanelItemCount = 9;
bool IsHeading(PanelItem item);
bool IsCheck(PanelItem item);

struct DialogLayout {
  os::RectF client;
  float scale = 1;
  os::RectF title_bar;
  os::RectF hide_mark;
  os::RectF minimise_mark;
  os::RectF picture_area;  // the left part
  os::RectF picture;       // the model picture, fitted into the picture area
  float mark_radius = 0;
  std::array<bool, config::kSlotCount> slot_shown{};
  std::array<os::PointF, config::kSlotCount> marks{};  // centres
  std::array<os::RectF, config::kSlotCount> labels{};
  // Labels left of the picture, for marks on its left half, when there is room there.
  std::array<bool, config::kSlotCount> label_on_left{};
  std::array<os::RectF, kPanelItemCount> panel{};
  os::RectF version;
  os::RectF model_version;  // under the picture area, beside the model name's line
  float text_size = 12;
  float title_size = 14;
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Lays the dialog out for a client area of `width` x `height` at the drawing scale.
// Marks sit at the model's coordinates, scaled as the picture is scaled into its area;
// slots 12 and 13 take the tilt marks of a tilt model, else the report-number entries'
// places. Labels stand in a column right of the picture; marks on the picture's left
// half have theirs in a column on the left when the picture, made smaller (to no less
// than 60 %) and moved against the right column, leaves room for one left of those
// marks. Without a model, slots 0 to 4 are listed in a column.
DialogLayout LayOutDialog(int width, int height, float scale, const config::MODEL_DEF* model, PictureSize picture,
                          const std::array<bool, config::kSlotCount>& shown);

struct DialogHit {
  enum Kind { kNothing, kSlot, kPanel, kHide, kMinimise } kind = kNothing;
  int index = -1;  // slot number or PanelItem
};

// What lies under a client point: a shown slot's mark or label, a panel item (headings
// are not hit), or a title-bar mark.
DialogHit HitDialog(const DialogLayout& layout, os::PointF point);

}  // namespace px::program
