// The screens' window tests start the game, whose windows exist once per process as in the
// program, and with them their screens' state (board, cursor, tip counter, layout unit, what
// was announced): run by hand, each test runs in a process of its own.
#include "window_test_main.h"

namespace {
const bool kOneGamePerProcess = window_tests::OneGamePerProcess();
}  // namespace
