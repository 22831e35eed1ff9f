// The Qt widget behind an image: paints the image's bitmap, reports clicks, gives the pixels
// back while its page is put away, and puts a screen reader on the picture that holds the
// reading when its page takes the focus.
#pragma once

#include <QWidget>

#include "formkit/input/click.h"

namespace formkit {

class Form;
class Image;

class ImageWidget : public QWidget {
 public:
  ImageWidget(Image& image, const Form& owner);
  Image& Owner() const { return image_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Whether a point of the widget, in its logical pixels, lies on the picture itself (the
  // widget may reach a fraction of a pixel beyond it).
  bool Hits(const QPointF& point) const;
  void BecomeANewObjectForScreenReaders();
  void FocusReadingLater();
  void FocusReading();

  Image& image_;
  const Form& form_;
  Click click_;
  bool readingFocusDue_ = false;
};

}  // namespace formkit
