// The tests' entry points into the kit; the game links none of it.
#include "formkit/testing.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include "formkit/key_queue.h"

namespace formkit {

void KitTesting::ResetApplication() {
  Application& app = Application::Instance();
  app.mainForm_ = nullptr;
  app.forms_.clear();
  app.modalDepth_ = 0;
  KeyQueue::Instance().Clear();
  if (app.terminated_ && QCoreApplication::instance()) {
    // An exit with no loop running stays pending until the next QCoreApplication::exec;
    // until then every new loop returns at once. One empty exec clears it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }
  app.terminated_ = false;
}

void KitTesting::ChooseWindowMode(std::optional<WindowMode> mode) { Application::Instance().windowMode_ = mode; }

const std::vector<std::unique_ptr<Form>>& KitTesting::Forms() { return Application::Instance().forms_; }

bool KitTesting::IsModalLoopRunning(const Form& form) { return form.modalLoop_ != nullptr; }

bool KitTesting::HoldsPixels(const Image& image) {
  return image.canvas_ && !image.canvas_->bitmap_->isNull();
}

bool KitTesting::KeepsPixelsPacked(const Image& image) {
  return HoldsPixels(image) && image.canvas_->bitmap_->format() == QImage::Format_RGB888;
}

bool KitTesting::WaitsToDraw(const Image& image) {
  return image.canvas_ && image.canvas_->DrawingWaits();
}

}  // namespace formkit
