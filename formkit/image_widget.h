// The Qt widget behind an image: paints the image's bitmap and reports clicks.
#pragma once

#include <QWidget>

namespace formkit {

class Image;

class ImageWidget : public QWidget {
 public:
  ImageWidget(Image& image, QWidget* parent);
  Image& Owner() const { return image_; }
  // While its window is put away: the picture's pixels are drawn again when next wanted.
  void GiveBackPixels();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  Image& image_;
  bool pressed_ = false;
};

}  // namespace formkit
