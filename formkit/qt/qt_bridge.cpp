// Conversions from the kit's value types to Qt's: the font fitting lives here.
#include "formkit/qt/qt_bridge.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QPaintDevice>
#include <QRawFont>
#include <algorithm>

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
  // A positive height is the whole cell (ascent + descent), as on Windows: the largest pixel
  // size whose cell does not stick out, or 1. The sizes on the way are tried on copies of
  // one face at other sizes (QRawFont), so that only the size found gets a font engine of
  // its own: each engine costs a fontconfig match. Cells grow with the pixel size, so the
  // search starts at the size the cell at the full height points to and steps from there.
  const int wanted = settings.Height();
  font.setPixelSize(wanted);
  QRawFont face = QRawFont::fromFont(device ? QFont(font, device) : font);
  const auto cell = [&](int pixels) {
    face.setPixelSize(pixels);
    return qRound(face.ascent()) + qRound(face.descent());
  };
  const int full = cell(wanted);
  if (full <= wanted || wanted == 1) return font;
  int pixels = std::clamp(wanted * wanted / full, 1, wanted - 1);
  while (pixels + 1 < wanted && cell(pixels + 1) <= wanted) ++pixels;
  while (pixels > 1 && cell(pixels) > wanted) --pixels;
  font.setPixelSize(pixels);
  return font;
}

ButtonEvent ButtonOf(const QMouseEvent& event) {
  return {.left = event.button() == Qt::LeftButton, .secondOfDouble = event.type() == QEvent::MouseButtonDblClick};
}

QFont ToQFont(const CanvasFont& font, const QPaintDevice* device) {
  FontSettings settings;
  settings.SetName(font.family);
  settings.SetSize(font.points);
  settings.SetHeight(font.cellHeight);
  return ToQFont(settings, QFont(), device);
}

Density DensityOf(const QScreen* screen) {
  if (!screen) return Density();
  return DensityFor(screen->logicalDotsPerInch(), screen->devicePixelRatio());
}

Density CurrentDensity() { return DensityOf(QGuiApplication::primaryScreen()); }

}  // namespace formkit
