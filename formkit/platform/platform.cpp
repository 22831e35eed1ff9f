// The platform of the running application.
#include "formkit/platform/platform.h"

#include <cassert>

namespace formkit {

namespace {
Platform* running = nullptr;  // owned by whoever made the application; set for its lifetime
}  // namespace

Platform& CurrentPlatform() {
  assert(running && "no application runs");
  return *running;
}

bool PlatformRunning() { return running != nullptr; }

void SetCurrentPlatform(Platform* platform) { running = platform; }

}  // namespace formkit
