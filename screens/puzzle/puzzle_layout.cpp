// The puzzle window's layout arithmetic.
#include "screens/puzzle/puzzle_layout.h"

#include "screens/shared/units.h"

PuzzleLayout PuzzleLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth, std::int32_t windowHeight) {
  PuzzleLayout layout;
  layout.PuzzleMargin = MarginOf(scaleUnit);
  const std::int32_t baseWidth = windowWidth - 2 * layout.PuzzleMargin;
  const std::int32_t baseHeight = windowHeight - 2 * layout.PuzzleMargin;
  layout.imgMain = {layout.PuzzleMargin, layout.PuzzleMargin, DesignLength(baseWidth, scaleUnit),
                    DesignLength(baseHeight, scaleUnit)};
  return layout;
}
