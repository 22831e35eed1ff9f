// Work put off until the program has nothing better to do: after the events already waiting,
// and after the window on view has been painted and sent to the display, so that a key's
// picture never waits for it.
#pragma once

#include <functional>

namespace formkit {

// Runs work once the program is idle. An owner has at most one piece of work waiting: a new
// one replaces the last.
void WhenIdle(const void* owner, std::function<void()> work);
// Drops the owner's work, if any: call it before the owner goes.
void ForgetIdleWork(const void* owner);

}  // namespace formkit
