// Conversions from the kit's value types to Qt's: the font fitting lives here.
#include "formkit/qt_bridge.h"

#include <QFontMetrics>
#include <QPaintDevice>

namespace formkit {

QFont ToQFont(const FontSettings& settings, const QFont& base, const QPaintDevice* device,
              double pointScale) {
  QFont font = base;
  if (!settings.Name().empty()) font.setFamily(ToQString(settings.Name()));
  if (settings.Height() <= 0) {
    const int points = settings.Size() > 0 ? settings.Size() : 1;
    if (pointScale == 1.0)
      font.setPointSize(points);
    else
      font.setPointSizeF(points * pointScale);
    return font;
  }
  // A positive height is the whole cell (ascent + descent), as on Windows, so walk the
  // pixel size down from the height until the cell no longer sticks out.
  const int wanted = settings.Height();
  for (int pixels = wanted; pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    const int cell = device ? QFontMetrics(font, device).height() : QFontMetrics(font).height();
    if (cell <= wanted) return font;
  }
  font.setPixelSize(1);
  return font;
}

}  // namespace formkit
