// Everything a screen of the game builds on.
#pragma once

#include "formkit/application.h"
#include "formkit/canvas.h"
#include "formkit/density.h"
#include "formkit/form.h"
#include "formkit/image.h"
#include "formkit/label.h"
#include "formkit/panel.h"
#include "formkit/screen.h"
#include "formkit/types.h"
