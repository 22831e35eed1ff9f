// How the display's density becomes device pixels: the whole-number factor pictures are
// enlarged by, and the density windows are laid out and their texts sized at.
#pragma once

class QScreen;

namespace formkit {

struct Density {
  // Device pixels per Qt logical pixel, fractional where Qt scales by 1.25 or 1.5.
  double ratio = 1;
  // Device pixels per layout pixel: a whole number, so every drawn pixel is a solid block.
  int pictureFactor = 1;
  // What layouts and drawn text are sized at: the display's density divided by the picture
  // factor, and never below the 96 windows are designed at (they are never shrunk).
  double layoutPpi = 96;
  // The display's own density in device pixels, as Qt converts a window's points at.
  double devicePpi = 96;

  // Layout pixels per Qt logical pixel; exactly 1 at 96 and at whole factors.
  double LayoutPerLogical() const { return ratio / pictureFactor; }
  // What a point size given to Qt for a window's own text is multiplied by, so that it comes
  // out at the layout's density (Qt converts at the display's, lower than 96 on some).
  double PointScale() const;
};

// The density of a screen from Qt's logical dpi and device pixel ratio, whatever Qt scaling
// setting produced them; no screen gives 96 and a ratio of 1.
Density DensityOf(const QScreen* screen);
// The primary screen's: where every window of the program opens.
Density CurrentDensity();

}  // namespace formkit
