// What the kit's and the screens' tests reach that the game never does: the forms made so far,
// a form's modal loop, a density of the test's own, whether a picture holds its pixels, and the
// Qt widgets behind forms and controls. The game includes none of this.
#pragma once

#include <QImage>
#include <memory>
#include <vector>

#include "formkit/application.h"
#include "formkit/controls/image.h"
#include "formkit/qt/form_window.h"
#include "formkit/qt/panel_widget.h"
#include "formkit/windows/form.h"

namespace formkit {

class KitTesting {
 public:
  static const std::vector<std::unique_ptr<Form>>& Forms() { return Application::Instance().Forms(); }
  static bool IsModalLoopRunning(const Form& form) { return form.modalLoop_ != nullptr; }
  // The density layouts are made at, instead of the display's; 0: the display's again.
  static void SetPixelsPerInch(int pixelsPerInch);
  // Whether the picture's bitmap is in memory (not given back, nor still to be made).
  static bool HoldsPixels(const Image& image);
  // Whether steps drawn on the picture are still to be laid down on its pixels.
  static bool WaitsToDraw(const Image& image);
  // The picture's pixels as the window paints them, everything drawn so far laid down: a
  // bitmap of device pixels with the picture factor as its device pixel ratio. The image must
  // have a canvas.
  static const QImage& Bitmap(Image& image);
};

}  // namespace formkit
