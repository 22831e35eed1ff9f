// Lays the page on top down on the page's canvas, step by step, as the Linux build lays a
// picture down on its bitmap (formkit/qt/picture.cpp).
#pragma once

#include "formkit/drawn/surface.h"
#include "formkit/web/web_text.h"

namespace formkit::web {

// The page in device pixels; with no page on top (width 0) the canvas is left empty, in
// emptyColour, over its whole backing store of canvasWidth x canvasHeight.
void PaintPage(const PageDrawing& page, WebTextEngine& text, int canvasWidth, int canvasHeight,
               ColorRef emptyColour);

}  // namespace formkit::web
