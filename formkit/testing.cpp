// The tests' entry points into the kit; the game links none of it.
#include "formkit/testing.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include "formkit/base/screen.h"
#include "formkit/input/key_queue.h"
#include "formkit/windows/session.h"
#include "formkit/windows/shared_window.h"

namespace formkit {

void KitTesting::ResetApplication() {
  Session& session = Session::Instance();
  Application::Instance().forms_.clear();
  // A fresh shared window too, hidden, that takes the first page's frame.
  SharedWindow::DeleteInstance();
  session.mainForm_ = nullptr;
  session.modalDepth_ = 0;
  KeyQueue& keys = KeyQueue::Instance();
  keys.waiting_.clear();
  keys.down_.clear();
  keys.lastTarget_ = nullptr;
  keys.closed_ = false;
  if (session.terminated_ && QCoreApplication::instance()) {
    // An exit with no loop running stays pending until the next QCoreApplication::exec;
    // until then every new loop returns at once. One empty exec clears it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
  session.terminated_ = false;
  QAccessible::installUpdateHandler(nullptr);  // screen readers are told of changes again
}

const std::vector<std::unique_ptr<Form>>& KitTesting::Forms() { return Application::Instance().forms_; }

bool KitTesting::IsModalLoopRunning(const Form& form) { return form.modalLoop_ != nullptr; }

void KitTesting::SetPixelsPerInch(int pixelsPerInch) { Screen.override_ = pixelsPerInch; }

bool KitTesting::HoldsPixels(const Image& image) { return image.canvas_ && image.canvas_->HoldsPixels(); }

bool KitTesting::WaitsToDraw(const Image& image) { return image.canvas_ && image.canvas_->DrawingWaits(); }

}  // namespace formkit
