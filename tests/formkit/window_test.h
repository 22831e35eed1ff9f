// What the window tests share: a fresh application object per test, deferred actions, and
// a look at the pixels of a bitmap.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formkit/formkit.h"
#include "formkit/qt/qt_platform.h"
#include "formkit/qt/shared_window.h"
#include "formkit/qt/testing.h"
#include "formkit/windows/session.h"

namespace formkit::test {

// A fresh program per test: the Qt back end and the application object, both gone at its end,
// the application first, as in the program.
// Made as the fixture is, before any form a test's fixture holds; gone after them.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest()
      : platform_(std::make_unique<QtPlatform>()), application_(std::make_unique<Application>(*platform_)) {}
  ~WindowTest() override {
    const bool terminated = application_->Terminated();
    application_.reset();
    platform_.reset();
    if (terminated) {
      // An exit with no loop running stays pending until the next exec; until then every new
      // loop returns at once. One empty exec clears it.
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      QCoreApplication::exec();
    }
  }
  Application& App() { return *application_; }

 private:
  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<Application> application_;
};

// Every form is a page of one shared native window, as players get it.
using SharedWindowTest = WindowTest;

// Runs action from whichever event loop is running once the current code has returned to
// it: the way to act inside a nested modal loop.
inline void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

using Trace = std::vector<std::string>;

inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace formkit::test
