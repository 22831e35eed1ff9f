// What the tests read of the map window beyond its picture: the board and cursor it keeps,
// and where the last full drawing put the squares.
#pragma once

#include "game/board.h"
#include "screens/map/form_map.h"
#include "screens/map/map_layout.h"

class MapTesting {
 public:
  static const BoardModel& Board() { return FormMap->board_; }
  static const MapLayout& Layout() { return FormMap->layout_; }
};
