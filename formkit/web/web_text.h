// Text on the page's canvas: a canvas font's pixel size as the Linux build picks it, and its
// measure in the browser's own fonts.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "formkit/platform/platform.h"

namespace formkit::web {

class WebTextEngine : public TextEngine {
 public:
  // Texts are measured and drawn at pictureFactor device pixels to the layout pixel.
  explicit WebTextEngine(int pictureFactor) : factor_(pictureFactor) {}

  // Layout pixels: points at the font's density, or the largest size whose cell fits the
  // cell height.
  double PixelSize(const CanvasFont& font);
  // In layout pixels: the width rounded to whole ones, the font's cell and ascent.
  TextExtent Measure(const CanvasFont& font, const std::string& text) override;
  int PictureFactor() const { return factor_; }

 private:
  struct Metrics {
    int ascent, descent;
  };
  Metrics MetricsAt(const std::string& family, double pixels);
  int FittingSize(const std::string& family, int cellHeight);

  int factor_;
  std::map<std::pair<std::string, int>, int> fitted_;  // by face and cell height
};

}  // namespace formkit::web
