// Conversions from the kit's value types to Qt's: colours, pointers and fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>
#include <string>

#include "formkit/base/density.h"
#include "formkit/base/font_settings.h"
#include "formkit/base/types.h"
#include "formkit/input/click.h"
#include "formkit/platform/platform.h"

class QPaintDevice;
class QScreen;
class QMouseEvent;

namespace formkit {

// $00BBGGRR: red lives in the low byte.
inline QColor ToQColor(ColorRef color) {
  const Rgb rgb = RgbOf(color);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

inline Qt::CursorShape ToQtCursor(Cursor cursor) {
  return cursor == Cursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

inline QString ToQString(const std::string& text) { return QString::fromStdString(text); }

// The Qt font for the settings as drawn on device: a family, and either the point size
// (converted at the device's dpi, times pointScale) or the largest pixel size whose cell
// fits the height.
QFont ToQFont(const FontSettings& settings, const QFont& base, const QPaintDevice* device,
              double pointScale = 1.0);

// A mouse button's press or release as the click rule sees it: Qt sends a double-click's
// second press as an event of its own.
ButtonEvent ButtonOf(const QMouseEvent& event);

// A canvas font on a device of its density: the same fitting as a window's font.
QFont ToQFont(const CanvasFont& font, const QPaintDevice* device);

// The density of a screen from Qt's logical dpi and device pixel ratio, whatever Qt scaling
// setting produced them; no screen gives 96 and a ratio of 1.
Density DensityOf(const QScreen* screen);
// The primary screen's: where every window of the program opens.
Density CurrentDensity();

}  // namespace formkit
