// Pictures drawn as the game's rules describe them, from the test's own texts and numbers,
// with plain QPainter on a QImage: the window tests compare the game's pictures with them
// pixel for pixel, so a lost letter, a swapped coordinate or a shifted line shows. Nothing of
// the form kit draws or measures here, so a fault of its canvas cannot sit on both sides.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdlib>
#include <functional>

class Reference {
 public:
  // A white picture at 96 pixels per inch, one device pixel per picture pixel.
  Reference(int width, int height) : picture_(width, height, QImage::Format_RGB32) {
    constexpr int kDotsPerMeterAt96 = 3780;  // 96 / 0.0254, rounded
    picture_.setDotsPerMeterX(kDotsPerMeterAt96);
    picture_.setDotsPerMeterY(kDotsPerMeterAt96);
    picture_.fill(Qt::white);
  }

  // Fills [left, right) x [top, bottom) and outlines it one pixel black, inside those edges.
  void FramedBox(int left, int top, int right, int bottom, QColor fill) {
    Paint([&](QPainter& painter) {
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(fill);
      // An aliased one-pixel outline covers the rectangle's far edges too: one pixel less.
      painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    });
  }
  // A one-pixel black line from one point to another, both included.
  void LineBetween(QPoint from, QPoint to) {
    Paint([&](QPainter& painter) {
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(from, to);
    });
  }
  // Text in ink, its cell's top-left corner at (x, y), nothing painted behind the letters.
  void Text(int x, int y, const QFont& font, QColor ink, const QString& text) {
    const int baseline = y + Metrics(font).ascent();
    Paint([&](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(ink);
      painter.drawText(QPoint(x, baseline), text);
    });
  }

  // Measured on this picture, at its 96 pixels per inch.
  QFontMetrics Metrics(const QFont& font) const { return QFontMetrics(font, &picture_); }
  int TextWidth(const QFont& font, const QString& text) const { return Metrics(font).horizontalAdvance(text); }
  int CellHeight(const QFont& font) const { return Metrics(font).height(); }

  const QImage& Picture() const { return picture_; }

 private:
  // Hard edges: every shape lies on whole pixels, as the game's pictures do.
  template <class Draw>
  void Paint(Draw&& draw) {
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
  }
  QImage picture_;
};

// A font asked for by family and point size, as the screens ask for theirs.
inline QFont FontOf(const char* family, int points) {
  QFont font;
  font.setFamily(QString::fromUtf8(family));
  font.setPointSize(points);
  return font;
}

inline QImage ReferencePicture(int width, int height, const std::function<void(Reference&)>& draw) {
  Reference reference(width, height);
  draw(reference);
  return reference.Picture();
}

// Where a text of textWidth starts when centred in an area: halves go toward zero.
constexpr int CentredIn(int area, int textWidth) { return (area - textWidth) / 2; }

// How many pixels two pictures of the same size differ in (all of them when the sizes differ).
// Qt smooths the edges of large letters a few levels differently depending on what its glyph
// cache holds, so a pixel counts as different when a channel is off by more than 24 of 255:
// a letter lost, added or moved by a pixel differs at full contrast.
inline int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  constexpr int kSmoothing = 24;
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      differ += std::abs(qRed(p) - qRed(q)) > kSmoothing || std::abs(qGreen(p) - qGreen(q)) > kSmoothing ||
                std::abs(qBlue(p) - qBlue(q)) > kSmoothing;
    }
  return differ;
}
