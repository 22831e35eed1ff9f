// A native window per form, and the choice between that and one shared window.
#include "formkit/window_strategy.h"

#include <QWidget>

#include "formkit/application.h"
#include "formkit/form.h"
#include "formkit/shared_window.h"

namespace formkit {

// Each form a native window: the desktop places it, over the main form where asked, and a
// modal one blocks the others.
class OwnWindows final : public WindowStrategy {
 public:
  void Adopt(Form&) override {}
  void Release(Form&) override {}
  void Place(Form& form) override { form.PlaceOverMainForm(); }
  void BringToFront(Form& form) override {
    QWidget* window = form.Widget();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::ActiveWindowFocusReason);
  }
  void Hidden(Form&) override {}
  void SetModal(Form& form, bool modal) override {
    form.Widget()->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  }
  void FrameChanged(Form& form) override {
    QWidget* window = form.Widget();
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(Qt::WindowFlags::fromInt(form.FrameFlags()));  // hides the window
    if (wasVisible) window->show();
  }
  void CaptionChanged(Form&) override {}
};

WindowMode ModeFor(Desktop desktop) {
  return desktop == Desktop::Other ? WindowMode::OwnWindows : WindowMode::SharedWindow;
}

WindowStrategy& StrategyFor(WindowMode mode) {
  static OwnWindows own;
  return mode == WindowMode::OwnWindows ? static_cast<WindowStrategy&>(own) : SharedPages();
}

}  // namespace formkit
