// The tests' entry points into the kit; the game links none of it.
#include "formkit/qt/testing.h"

#include "formkit/qt/image_widget.h"
#include "formkit/windows/session.h"

namespace formkit {

void KitTesting::SetPixelsPerInch(int pixelsPerInch) {
  Session::Current().SetPixelsPerInchOverride(pixelsPerInch);
}

bool KitTesting::HoldsPixels(const Image& image) {
  return static_cast<QtImagePeer&>(image.Peer()).Picture().HoldsPixels();
}

bool KitTesting::WaitsToDraw(const Image& image) {
  const DrawingCanvas* canvas = image.Picture();
  return canvas && static_cast<QtImagePeer&>(image.Peer()).Picture().DrawingWaits(*canvas);
}

const QImage& KitTesting::Bitmap(Image& image) {
  return static_cast<QtImagePeer&>(image.Peer()).Picture().Pixels(image.Canvas(), image.Storage());
}

}  // namespace formkit
