// Where the welcome window puts its badge, title and menu: four rows of equal height in the
// window's client area (640 x 480 at 96 pixels per inch, enlarged with the density), a
// margin around and between them.
#pragma once

#include <cstdint>

#include "screens/shared/layout_types.h"

struct WelcomeLayout {
  std::int32_t M = 0;  // margin
  std::int32_t W = 0;  // panel width
  std::int32_t H = 0;  // row height
  std::int32_t E = 0;  // image height: the row height
  Bounds imgBadge, imgMess, pan01, pan02, pan03;
};

WelcomeLayout WelcomeLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth,
                               std::int32_t windowHeight);

// The badge: a square of side S cut into bands at Y1 and Y2, bars every D pixels, K1 of them
// from the left and K2 from the right, and its two words FH pixels high.
struct BadgeGeometry {
  std::int32_t S = 0, Y1 = 0, Y2 = 0, D = 0, N = 0, K1 = 0, K2 = 0, FH = 0;
  bool operator==(const BadgeGeometry&) const = default;
};

BadgeGeometry BadgeGeometryFor(std::int32_t side, std::int32_t screenPpi);
