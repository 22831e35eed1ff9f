// Pictures drawn as the game's rules describe them, from the test's own texts and numbers, on
// a scratch image of the form kit: the window tests compare the game's pictures with them
// pixel for pixel, so a lost letter, a swapped coordinate or a shifted line shows.
#pragma once

#include <QImage>
#include <cstdlib>
#include <functional>

#include "formkit/formkit.h"

inline QImage ReferencePicture(int width, int height, const std::function<void(formkit::DrawingCanvas&)>& draw) {
  formkit::Form scratch(width, height);  // never shown
  formkit::Image image(scratch);
  image.SetBounds(0, 0, width, height);
  draw(image.Canvas());
  return image.Canvas().Bitmap().copy();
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
