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
#include "formkit/shared_window.h"
#include "formkit/testing.h"

namespace formkit::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { KitTesting::ResetApplication(); }
  void TearDown() override { KitTesting::ResetApplication(); }
  Application& App() { return Application::Instance(); }
};

// Window tests of forms that share one native window, as they do on the desktop.
class SharedWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    KitTesting::ChooseWindowMode(WindowMode::SharedWindow);
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    KitTesting::ChooseWindowMode(std::nullopt);
  }
};

// Window tests run both ways the kit holds its forms: a native window each (false), and
// pages of one shared window (true).
class BothWindowModesTest : public WindowTest, public ::testing::WithParamInterface<bool> {
 public:
  static std::string ModeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "SharedWindow" : "WindowEach";
  }

 protected:
  void SetUp() override {
    KitTesting::ChooseWindowMode(GetParam() ? WindowMode::SharedWindow : WindowMode::OwnWindows);
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    KitTesting::ChooseWindowMode(std::nullopt);
  }
};

// Runs action from whichever event loop is running once the current code has returned to
// it: the way to act inside a nested modal loop.
inline void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

using Trace = std::vector<std::string>;

inline QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

}  // namespace formkit::test
