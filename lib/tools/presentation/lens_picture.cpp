/*
 * Paints the lens onto a cleared picture: a 1×1 frame colour scaled over the whole rounded square,
 * then the screen scaled into a rounded square inset by the border.
 */
#include "tools/presentation/lens_picture.h"

#include "tools/presentation/tool_geometry.h"
#include "tools/presentation/tool_pixels.h"

namespace px::tools::presentation {

void PaintLens(os::PixelImage& picture, int lens, const os::PixelImage& screen) {
  const int border = LensBorder(lens);
  picture.width = picture.height = lens;
  picture.pixels.assign(static_cast<size_t>(lens) * lens, 0);
  const os::PixelImage frame{1, 1, {kLensFrameColour}};
  CopyScaledRounded(picture, {0, 0, lens, lens}, lens / 2, frame);
  // For example, lens 100 with border 5 gives inner 89, spanning 5 to 94.
  const int inner = lens - 2 * border - 1;
  CopyScaledRounded(picture, {border, border, border + inner, border + inner}, lens / 2 - border, screen);
}

}  // namespace px::tools::presentation
