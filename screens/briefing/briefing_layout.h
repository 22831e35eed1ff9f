// Where the briefing window puts its text area and its three panels.
#pragma once

#include <cstdint>

#include "screens/shared/layout_types.h"

// The text area's design height, half the design window's, which is also the base of the
// panels' layout.
inline constexpr std::int32_t BriefingAreaDesignHeight = 240;

struct BriefingLayout {
  std::int32_t MessMargin = 0;
  std::int32_t MessAreaHeight = 0;
  std::int32_t MessAreaWidth = 0;
  std::int32_t PanelWidth = 0;
  std::int32_t P = 0;  // panel height
  Bounds imgMess, pan01, pan02, pan03;
};

BriefingLayout BriefingLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth,
                                 std::int32_t windowHeight);
