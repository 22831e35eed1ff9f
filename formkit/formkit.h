// Everything a screen of the game builds on.
#pragma once

#include "application.h"
#include "canvas.h"
#include "density.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "panel.h"
#include "screen.h"
#include "types.h"
