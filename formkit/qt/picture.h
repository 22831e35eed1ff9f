// An image's pixels on Qt: the canvas's display list laid down on a QImage of device pixels,
// only once the pixels are wanted (the picture is painted, or read), so that a picture of a
// window not yet shown costs nothing at start-up, and a picture drawn over again exactly as it
// stands (a riddle shown once more) is left as it is. The pixels of a picture put away can be
// given back; they are drawn again, the same, when next wanted.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "formkit/drawing/canvas.h"

namespace formkit {

class QtPicture {
 public:
  // The bitmap in device pixels, with the picture factor as its device pixel ratio, with
  // everything drawn so far on it; made, where it is not there, held as the storage given.
  const QImage& Pixels(const DrawingCanvas& canvas, PixelStorage storage);
  // Whether steps are waiting that would change the pixels (or make them).
  bool DrawingWaits(const DrawingCanvas& canvas) const;
  bool HoldsPixels() const { return !bitmap_.isNull(); }
  // Frees the pixels, keeping nothing but the canvas's own list: while its window is put away.
  void GiveBackPixels();

 private:
  void MakePixels(const DrawingCanvas& canvas, PixelStorage storage);
  void LayDown(const DrawingCanvas& canvas, std::size_t from);

  QImage bitmap_;
  // The steps the pixels were drawn from, and the canvas's cover they began with.
  std::vector<DrawingStep> drawn_;
  std::uint64_t drawnCover_ = 0;
  // The canvas's count of steps when the pixels were last brought up to date with it.
  std::uint64_t upToDate_ = 0;
};

}  // namespace formkit
