// The process-wide values that more than one screen reads: the layout unit and the reset request.
#pragma once

#include <cstdint>

// Pixels per layout step, from the display density; written once by the welcome screen.
extern std::int32_t ScaleUnit;

// Raised by the welcome screen (at start and by Clear), consumed by the map screen.
extern bool BoardResetPending;
