// The welcome window's layout and badge arithmetic.
#include "screens/welcome/welcome_layout.h"

#include <tuple>

#include "screens/shared/units.h"

WelcomeLayout WelcomeLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth,
                               std::int32_t windowHeight) {
  WelcomeLayout layout;
  layout.M = MarginOf(scaleUnit);
  // The window already has the size of the density, as the margin has: its rows and widths
  // are used as they stand, never enlarged a second time.
  layout.W = windowWidth - 2 * layout.M;
  layout.H = Trunc((windowHeight - 5.0 * layout.M) / 4);
  layout.E = layout.H;
  const auto [M, W, H, E] = std::tuple{layout.M, layout.W, layout.H, layout.E};
  layout.imgBadge = {M, M, E, E};
  // The title starts after one row height, not after the badge's own width.
  layout.imgMess = {2 * M + H, M, W - H - M, E};
  layout.pan01 = {M, 2 * M + H, W, H};
  layout.pan02 = {M, layout.pan01.Top + M + layout.pan01.Height, W, H};
  layout.pan03 = {M, layout.pan02.Top + M + layout.pan02.Height, W, H};
  return layout;
}

BadgeGeometry BadgeGeometryFor(std::int32_t side, std::int32_t screenPpi) {
  BadgeGeometry badge;
  badge.S = side;
  badge.Y1 = Round(side * 0.33);
  badge.Y2 = Round(side * 0.67);
  badge.D = Trunc(2.0 * screenPpi / 96);
  badge.FH = Trunc(badge.Y1 * 0.9);
  // Below 48 pixels per inch the bars would stand 0 pixels apart: the badge has no bars.
  if (badge.D < 1) return badge;
  badge.N = Trunc(static_cast<double>(side) / badge.D) - 1;
  badge.K1 = Trunc(badge.N * 0.7);
  badge.K2 = badge.N - badge.K1 - 1;
  return badge;
}
