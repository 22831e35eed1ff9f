// How the display's density becomes device pixels: the whole-number factor pictures are
// enlarged by, and the density windows are laid out and their texts sized at.
#pragma once

namespace formkit {

struct Density {
  // Device pixels per logical pixel of the platform, fractional where it scales by 1.25 or 1.5.
  double ratio = 1;
  // Device pixels per layout pixel: a whole number, so every drawn pixel is a solid block.
  int pictureFactor = 1;
  // What layouts and drawn text are sized at: the display's density divided by the picture
  // factor, and never below the 96 windows are designed at (they are never shrunk).
  double layoutPpi = 96;
  // The display's own density in device pixels.
  double devicePpi = 96;

  // Layout pixels per logical pixel; exactly 1 at 96 and at whole factors.
  double LayoutPerLogical() const { return ratio / pictureFactor; }
  // What a point size given to the platform for a window's own text is multiplied by, so that
  // it comes out at the layout's density (a platform converts at the display's, lower than 96
  // on some).
  double PointScale() const;
};

// The density of a display from its logical dpi and its device pixel ratio, whatever scaling
// setting produced them.
Density DensityFor(double logicalDpi, double ratio);

}  // namespace formkit
