// Where a drawing step's shapes fall: solid blocks of whole layout pixels, the same blocks on
// every platform, which each lays down its own way (each a block of factor x factor device
// pixels). Text is the platform's: only its cell, when the brush is solid, is a block.
#pragma once

#include <functional>

#include "formkit/base/types.h"
#include "formkit/drawing/canvas.h"

namespace formkit {

using BlockFill = std::function<void(int x, int y, int width, int height, ColorRef colour)>;

// The blocks of a step other than text, in the order they are laid down, on a picture of
// width x height layout pixels. The pen is one pixel of black.
void ShapeBlocks(const DrawingStep& step, int width, int height, const BlockFill& fill);

}  // namespace formkit
