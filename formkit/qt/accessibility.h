// What a screen reader finds in the kit's windows: each form a frame named by its caption,
// each panel a push button that can be pressed, each image a picture with the text it shows,
// and a notification through which a form announces what just changed.
#pragma once

namespace formkit {

// Gives the kit's widgets their accessible interfaces: once, before the first form is made.
void InstallAccessibility();

}  // namespace formkit
