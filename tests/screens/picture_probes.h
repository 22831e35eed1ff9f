// Ways of looking at the game's pictures and of moving the pointer that several window
// tests share.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "game_fixture.h"
#include "screens/shared/palette.h"

namespace probes {

inline bool Ink(QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }
inline bool Black(QRgb p) { return (p & 0xFFFFFF) == 0; }
inline bool Coloured(QRgb p) { return qRed(p) != qGreen(p) || qGreen(p) != qBlue(p); }

// The pixels of a region (logical coordinates) that pass, and the box they fill.
struct Found {
  int count = 0;
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  double MiddleX() const { return (left + right) / 2.0; }
};
template <class Test>
Found Find(const QImage& picture, QRect region, Test test) {
  Found found;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (test(GameTest::PixelAt(picture, x, y))) {
        ++found.count;
        found.left = std::min(found.left, x);
        found.right = std::max(found.right, x);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
      }
  return found;
}

// Showing and mapped: only then can the pointer come onto the window.
inline bool OnScreen(formkit::Form* form) {
  return ScriptedPlayer::OnlyVisible(form) && formkit::WidgetOf(*form)->window()->windowHandle()->isExposed();
}
// The pointer comes onto a window at a point, through the window system's mouse-move path,
// so Qt itself works out which widget it entered and which it left.
inline void PointerTo(formkit::Form* form, QPoint at) { QTest::mouseMove(formkit::WidgetOf(*form)->window()->windowHandle(), at); }
inline QPoint InsidePanel(const formkit::Panel& panel) { return {panel.Left() + 40, panel.Top() + 10}; }
// A spot of the panel's own colour: inside its raised bevel, away from the caption.
inline QPoint PanelFill(const formkit::Panel& panel) { return {panel.Left() + 6, panel.Top() + 6}; }
inline QRgb WindowPixel(formkit::Form* form, QPoint at) {
  return GameTest::WindowPicture(form).pixel(at) | 0xFF000000;
}

// A menu panel at rest on a window's picture: at its place, white, and covering exactly its
// rectangle, with the window's colour just outside each edge.
inline void ExpectPanelAtRestExactlyAt(const QImage& window, const formkit::Panel& panel, QRect place,
                                       QRgb windowColour) {
  SCOPED_TRACE(panel.Caption());
  EXPECT_EQ(QRect(panel.Left(), panel.Top(), panel.Width(), panel.Height()), place);
  EXPECT_EQ(panel.Color(), Palette::White);
  EXPECT_EQ(window.pixel(PanelFill(panel)) | 0xFF000000, GameTest::Rgb(Palette::White));
  const int mid = place.top() + place.height() / 2;
  const auto at = [&](int x, int y) { return window.pixel(x, y) | 0xFF000000; };
  EXPECT_EQ(at(place.left() - 1, mid), windowColour);
  EXPECT_NE(at(place.left(), mid), windowColour);
  EXPECT_NE(at(place.right(), mid), windowColour);
  EXPECT_EQ(at(place.right() + 1, mid), windowColour);
  EXPECT_EQ(at(300, place.top() - 1), windowColour);
  EXPECT_NE(at(300, place.top()), windowColour);
  EXPECT_NE(at(300, place.bottom()), windowColour);
  EXPECT_EQ(at(300, place.bottom() + 1), windowColour);
}

// A menu panel's caption as a player reads it: the text in "Nimbus Mono PS" at 14 points, in
// the given ink, centred in the panel inside its bevel; compared pixel for pixel with the same
// caption drawn so on a blank panel of the panel's colour.
inline void ExpectCaptionDrawn(const QImage& window, const formkit::Panel& panel, const char* caption, QColor ink) {
  SCOPED_TRACE(caption);
  constexpr int kBevel = 2;
  const QRect place(panel.Left(), panel.Top(), panel.Width(), panel.Height());
  QImage expected(place.size(), QImage::Format_RGB32);
  expected.setDotsPerMeterX(3780);  // 96 pixels per inch, as the window's
  expected.setDotsPerMeterY(3780);
  expected.fill(window.pixel(PanelFill(panel)));
  {
    QPainter painter(&expected);
    QFont font("Nimbus Mono PS");
    font.setPointSize(14);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(QPoint(0, 0), place.size()).adjusted(kBevel, kBevel, -kBevel, -kBevel), Qt::AlignCenter,
                     QString::fromUtf8(caption));
  }
  const QRect inside = QRect(QPoint(0, 0), place.size()).adjusted(kBevel, kBevel, -kBevel, -kBevel);
  const QRgb fill = window.pixel(PanelFill(panel)) | 0xFF000000;
  int differ = 0, written = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb seen = window.pixel(place.left() + x, place.top() + y) | 0xFF000000;
      differ += seen != (expected.pixel(x, y) | 0xFF000000);
      written += seen != fill;
    }
  EXPECT_EQ(differ, 0) << "the caption differs from \"" << caption << "\" in Nimbus Mono PS 14";
  EXPECT_GT(written, 100) << "no caption to be seen";
}

}  // namespace probes
