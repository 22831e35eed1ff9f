// Layout arithmetic shared by the screens.
#include "screens/shared/units.h"

#include <cmath>
#include <limits>

namespace {
std::int32_t Clamped(double value) {
  // Layout values are small; clamping only keeps an absurd input from being undefined.
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(value)) return 0;
  if (value <= low) return std::numeric_limits<std::int32_t>::min();
  if (value >= high) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}
}  // namespace

std::int32_t ScaleUnitFor(std::int32_t pixelsPerInch) { return Trunc(pixelsPerInch / 24.0); }

std::int32_t Trunc(double value) { return Clamped(std::trunc(value)); }

std::int32_t Round(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return Clamped(below + 1);
  if (fraction < 0.5) return Clamped(below);
  return Clamped(std::fmod(below, 2.0) == 0 ? below : below + 1);
}

std::int32_t DesignLength(std::int32_t designPixels, std::int32_t scaleUnit) {
  // The product is an integer first, then scaled by a quarter in floating point.
  return Trunc(static_cast<double>(designPixels) * scaleUnit * 0.25);
}

std::int32_t CentredOffset(std::int32_t areaWidth, std::int32_t textWidth) {
  return Trunc((static_cast<double>(areaWidth) - textWidth) * 0.5);
}
