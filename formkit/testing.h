// What the kit's and the screens' tests reach that the game never does: a fresh program
// between tests, the forms made so far, a form's modal loop, the window mode, and whether a
// picture holds its pixels. The game includes none of this, so none of it is linked into the
// program.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "formkit/application.h"
#include "formkit/form.h"
#include "formkit/image.h"
#include "formkit/window_strategy.h"

namespace formkit {

class KitTesting {
 public:
  // Forgets every form, the main form and the terminated state, so that the next test in
  // the same process starts as a fresh program. Call with no loop running.
  static void ResetApplication();
  // Forms made from now on get this window mode; none: the desktop's again.
  static void ChooseWindowMode(std::optional<WindowMode> mode);
  static const std::vector<std::unique_ptr<Form>>& Forms();
  static bool IsModalLoopRunning(const Form& form);
  // Whether the picture's bitmap is in memory (not given back, nor still to be made).
  static bool HoldsPixels(const Image& image);
  // Whether the picture keeps its pixels packed, three bytes each.
  static bool KeepsPixelsPacked(const Image& image);
  // Whether steps drawn on the picture are still to be laid down on its pixels.
  static bool WaitsToDraw(const Image& image);
};

}  // namespace formkit
