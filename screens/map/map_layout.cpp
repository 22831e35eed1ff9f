// The map window's layout arithmetic.
#include "screens/map/map_layout.h"

#include "game/board.h"
#include "screens/shared/units.h"

MapLayout MapLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth, std::int32_t windowHeight) {
  MapLayout layout;
  layout.MapMargin = MarginOf(scaleUnit);
  layout.MapAreaWidth = windowWidth - 2 * layout.MapMargin;
  layout.MapAreaHeight = windowHeight - 2 * layout.MapMargin;
  // The window already has the size of the density: the picture fills it within the margins.
  layout.imgMap = {layout.MapMargin, layout.MapMargin, layout.MapAreaWidth, layout.MapAreaHeight};
  layout.ColWidth = Trunc(layout.imgMap.Width * 0.25);
  layout.RowHeight = Trunc(layout.imgMap.Height / 3.0);
  return layout;
}

SquareRect SquareRectOf(const MapLayout& layout, std::int32_t column, std::int32_t row) {
  const std::int32_t margin = layout.MapMargin;
  return {column * layout.ColWidth + margin, row * layout.RowHeight + margin,
          (column + 1) * layout.ColWidth - margin, (row + 1) * layout.RowHeight - margin};
}
