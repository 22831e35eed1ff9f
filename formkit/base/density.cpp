// The display's density split into a whole-number picture factor and a layout density.
#include "formkit/base/density.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace formkit {

namespace {
constexpr double kDesignPpi = 96;
// Qt's ratios are like 1.25 or 1.75 in binary fractions; this only absorbs rounding noise.
constexpr double kSlack = 1e-6;
}  // namespace

double Density::PointScale() const {
  // Qt gives a point devicePpi / 72 device pixels; the layout wants layoutPpi / 72 of its own.
  return layoutPpi * pictureFactor / devicePpi;
}

Density DensityOf(const QScreen* screen) {
  Density density;
  if (!screen) return density;
  density.ratio = screen->devicePixelRatio();
  const double devicePpi = screen->logicalDotsPerInch() * density.ratio;
  if (devicePpi <= 0) return density;
  density.devicePpi = devicePpi;
  density.pictureFactor = std::max(1, int(std::floor(devicePpi / kDesignPpi + kSlack)));
  density.layoutPpi = std::max(kDesignPpi, devicePpi) / density.pictureFactor;
  return density;
}

Density CurrentDensity() { return DensityOf(QGuiApplication::primaryScreen()); }

}  // namespace formkit
