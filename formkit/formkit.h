// Everything a screen of the game builds on.
#pragma once

#include "formkit/application.h"
#include "formkit/base/density.h"
#include "formkit/windows/screen.h"
#include "formkit/base/types.h"
#include "formkit/controls/image.h"
#include "formkit/controls/label.h"
#include "formkit/controls/panel.h"
#include "formkit/drawing/canvas.h"
#include "formkit/windows/form.h"
