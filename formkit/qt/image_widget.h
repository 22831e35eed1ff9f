// An image on Qt: the widget that paints the picture's pixels and reports clicks, gives the
// pixels back while its page is put away, and puts a screen reader on the picture that holds
// the reading when its page takes the focus; and the peer that keeps it in step with the image.
#pragma once

#include <QWidget>
#include <memory>

#include "formkit/qt/panel_widget.h"
#include "formkit/qt/picture.h"

namespace formkit {

class Image;

class ImageWidget : public QWidget {
 public:
  ImageWidget(Image& image, QtPicture& picture);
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
  QtPicture& picture_;
  bool readingFocusDue_ = false;
};

// Made before the widget that paints it (a base class before the control's), and gone after it.
struct PictureHolder {
  std::unique_ptr<QtPicture> picture;
};

class QtImagePeer : private PictureHolder, public QtControlPeer<ImagePeer> {
 public:
  explicit QtImagePeer(Image& image);
  ~QtImagePeer() override;
  void PictureChanged() override;
  void DrawAhead() override;
  void AccessibleNameChanged() override;
  void AccessibleDescriptionChanged() override;
  void AccessibleTextChanged(const std::string& old) override;
  QtPicture& Picture() { return *picture; }

 private:
  Image& image_;
};

}  // namespace formkit
