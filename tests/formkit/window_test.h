// What the window tests share: a fresh application object per test, deferred actions, and
// a look at the pixels of a bitmap.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "formkit/formkit.h"
#include "formkit/windows/session.h"
#include "formkit/windows/shared_window.h"
#include "formkit/testing.h"

namespace formkit::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { KitTesting::ResetApplication(); }
  void TearDown() override { KitTesting::ResetApplication(); }
  Application& App() { return Application::Instance(); }
};

// Every form is a page of one shared native window, as players get it.
using SharedWindowTest = WindowTest;

// Runs action from whichever event loop is running once the current code has returned to
// it: the way to act inside a nested modal loop.
inline void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

using Trace = std::vector<std::string>;

inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace formkit::test
