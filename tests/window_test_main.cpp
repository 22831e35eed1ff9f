// Entry point of the window tests: one QApplication for the process, on Qt's offscreen
// platform at the scale factor ORMEL_TEST_SCALE_FACTOR asks for (1 when unset), whatever
// desktop session runs it.
//
// A binary whose tests start the game (window_tests::OneGamePerProcess) starts the game's
// windows once per process, as the program does; run by hand with several tests selected,
// it runs each test in a process of its own and sums up, so `screens_tests` works as it stands.
#include "window_test_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

bool oneGamePerProcess = false;

// The desktop's own scaling is dropped: the test's factor is the only one.
void PinEnvironment() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  for (const char* scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                              "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI"})
    qunsetenv(scaling);
  const QByteArray factor = qgetenv("ORMEL_TEST_SCALE_FACTOR");
  if (!factor.isEmpty()) qputenv("QT_SCALE_FACTOR", factor);
}

constexpr const char* kChildMark = "ORMEL_TEST_CHILD";

// The full names of the tests the command line selects, as gtest lists them.
std::vector<std::string> SelectedTests(const std::string& self) {
  const std::string filter = "--gtest_filter=" + GTEST_FLAG_GET(filter);
  const std::string command = "'" + self + "' --gtest_list_tests '" + filter + "'";
  std::vector<std::string> names;
  FILE* listing = popen(command.c_str(), "r");
  if (!listing) return names;
  std::string suite;
  char line[512];
  while (std::fgets(line, sizeof line, listing)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) continue;
    if (text[0] != ' ') {
      suite = text.substr(0, text.find(' '));  // "Suite." (a typed suite adds a comment)
    } else {
      const std::size_t start = text.find_first_not_of(' ');
      names.push_back(suite + text.substr(start, text.find(' ', start) - start));
    }
  }
  pclose(listing);
  return names;
}

// Runs every selected test in a child process; false when there is at most one to run here.
bool RunEachInItsOwnProcess(const std::string& self, int& status) {
  // One test named in full, as CTest runs them: nothing to list.
  const std::string filter = GTEST_FLAG_GET(filter);
  if (filter.find_first_of("*?:-") == std::string::npos) return false;
  const std::vector<std::string> names = SelectedTests(self);
  if (names.size() <= 1) return false;
  std::vector<std::string> failed;
  for (const std::string& name : names) {
    const std::string command = std::string(kChildMark) + "=1 '" + self + "' '--gtest_filter=" + name + "'";
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) failed.push_back(name);
  }
  std::printf("\n%zu tests, one process each: %zu passed, %zu failed\n", names.size(),
              names.size() - failed.size(), failed.size());
  for (const std::string& name : failed) std::printf("  FAILED %s\n", name.c_str());
  status = failed.empty() ? 0 : 1;
  return true;
}

}  // namespace

namespace window_tests {

bool OneGamePerProcess() {
  oneGamePerProcess = true;
  return true;
}

}  // namespace window_tests

int main(int argc, char** argv) {
  PinEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  // Test discovery only lists names: no display needed.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  int status = 0;
  if (oneGamePerProcess && !qEnvironmentVariableIsSet(kChildMark) && RunEachInItsOwnProcess(argv[0], status))
    return status;
  QApplication qtApplication(argc, argv);
  return RUN_ALL_TESTS();
}
