// What the kit's and the screens' tests reach that the game never does: a fresh program
// between tests, the forms made so far, a form's modal loop, a density of the test's own, and
// whether a picture holds its pixels. The game includes none of this, so none of it is linked
// into the program.
#pragma once

#include <memory>
#include <vector>

#include "formkit/application.h"
#include "formkit/controls/image.h"
#include "formkit/windows/form.h"
#include "formkit/windows/session.h"

namespace formkit {

class KitTesting {
 public:
  // Forgets every form, the main form and the terminated state, so that the next test in
  // the same process starts as a fresh program. Call with no loop running.
  static void ResetApplication();
  static const std::vector<std::unique_ptr<Form>>& Forms();
  static bool IsModalLoopRunning(const Form& form);
  // The density layouts are made at, instead of the display's; 0: the display's again.
  static void SetPixelsPerInch(int pixelsPerInch);
  // Whether the picture's bitmap is in memory (not given back, nor still to be made).
  static bool HoldsPixels(const Image& image);
  // Whether steps drawn on the picture are still to be laid down on its pixels.
  static bool WaitsToDraw(const Image& image);
};

}  // namespace formkit
