// An image control showing a bitmap that the program draws on through its canvas.
#pragma once

#include <functional>
#include <memory>

#include "formkit/canvas.h"
#include "formkit/control.h"

namespace formkit {

class Image : public Control {
 public:
  explicit Image(Form& owner);
  ~Image() override;

  // The first call makes the bitmap at the image's size of that moment; it is kept after.
  DrawingCanvas& Canvas();
  bool HasBitmap() const { return canvas_ != nullptr; }

  std::function<void()> OnClick;

 private:
  friend class DrawingCanvas;
  void BitmapChanged();
  double DevicePixelRatio() const;

  std::unique_ptr<DrawingCanvas> canvas_;
};

}  // namespace formkit
