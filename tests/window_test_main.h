// What a window test binary tells the window tests' shared main about itself.
#pragma once

namespace window_tests {

// Says that the binary's tests start the game, whose four windows exist once per process as in
// the program: run by hand with several tests selected, each then runs in a process of its
// own. Returns true, so that a header can say it in the initialiser of a constant.
bool OneGamePerProcess();

}  // namespace window_tests
