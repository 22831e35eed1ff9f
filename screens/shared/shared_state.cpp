// Storage of the shared values; every run starts from zero and a fresh board.
#include "screens/shared/shared_state.h"

std::int32_t ScaleUnit = 0;
bool BoardResetPending = false;
