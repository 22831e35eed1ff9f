// Canvas fonts sized as the Linux build sizes them (see ToQFont in formkit/qt/qt_bridge.cpp),
// measured by the browser.
#include "formkit/web/web_text.h"

#include <algorithm>
#include <cmath>

#include "formkit/web/ormel_web.h"

namespace formkit::web {

double WebTextEngine::PixelSize(const CanvasFont& font) {
  if (font.cellHeight > 0) return FittingSize(font.family, font.cellHeight);
  const int points = font.points > 0 ? font.points : 1;
  // Qt converts a point size at the device's density to pixels kept to two decimals, and
  // then loads the face at the nearest whole pixel size.
  return std::lround(std::floor(points * font.pixelsPerInch / 72.0 * 100 + 0.5) / 100);
}

WebTextEngine::Metrics WebTextEngine::MetricsAt(const std::string& family, double pixels) {
  double out[4] = {0, 0, 0, 0};
  ormel_measure_text("", family.c_str(), pixels, out);
  return {int(std::lround(out[1])), int(std::lround(out[2]))};
}

int WebTextEngine::FittingSize(const std::string& family, int cellHeight) {
  const auto key = std::make_pair(family, cellHeight);
  if (auto known = fitted_.find(key); known != fitted_.end()) return known->second;
  // A cell height is the whole cell (ascent + descent), as on Windows: the largest pixel size
  // whose cell does not stick out, or 1; cells grow with the size, so the search starts where
  // the cell at the full height points to.
  const auto cell = [&](int pixels) {
    const Metrics m = MetricsAt(family, pixels);
    return m.ascent + m.descent;
  };
  const int wanted = cellHeight;
  int pixels = wanted;
  const int full = cell(wanted);
  if (full > wanted && wanted > 1) {
    pixels = std::clamp(wanted * wanted / full, 1, wanted - 1);
    while (pixels + 1 < wanted && cell(pixels + 1) <= wanted) ++pixels;
    while (pixels > 1 && cell(pixels) > wanted) --pixels;
  }
  fitted_.emplace(key, pixels);
  return pixels;
}

TextExtent WebTextEngine::Measure(const CanvasFont& font, const std::string& text) {
  const double pixels = PixelSize(font);
  // The cell at the layout's size, as the Linux build measures it; the width as drawn, in
  // device pixels, back in whole layout pixels.
  const Metrics m = MetricsAt(font.family, pixels);
  double out[4] = {0, 0, 0, 0};
  const double width = text.empty() ? 0 : ormel_measure_text(text.c_str(), font.family.c_str(), pixels * factor_, out);
  return {.width = int(std::lround(width / factor_)), .height = m.ascent + m.descent, .ascent = m.ascent};
}

}  // namespace formkit::web
