// The display's density split into a whole-number picture factor and a layout density.
#include "formkit/base/density.h"

#include <algorithm>
#include <cmath>

namespace formkit {

namespace {
constexpr double kDesignPpi = 96;
// Ratios are like 1.25 or 1.75 in binary fractions; this only absorbs rounding noise.
constexpr double kSlack = 1e-6;
}  // namespace

double Density::PointScale() const {
  // The platform gives a point devicePpi / 72 device pixels; the layout wants layoutPpi / 72 of
  // its own.
  return layoutPpi * pictureFactor / devicePpi;
}

Density DensityFor(double logicalDpi, double ratio) {
  Density density;
  if (!(ratio > 0)) return density;
  density.ratio = ratio;
  const double devicePpi = logicalDpi * ratio;
  if (!(devicePpi > 0)) return density;
  density.devicePpi = devicePpi;
  density.pictureFactor = std::max(1, int(std::floor(devicePpi / kDesignPpi + kSlack)));
  density.layoutPpi = std::max(kDesignPpi, devicePpi) / density.pictureFactor;
  return density;
}

}  // namespace formkit
