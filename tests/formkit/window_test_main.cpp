// Entry point of the window tests: one QApplication for the whole process, set up as the
// program sets it up.
#include <gtest/gtest.h>

#include <QApplication>

#include "application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery only lists names, without the offscreen environment: no display needed.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication qtApplication(argc, argv);
  formkit::Application::Instance().Initialize();
  return RUN_ALL_TESTS();
}
