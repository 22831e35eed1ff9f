// What a screen reader finds in the kit's windows: each form a frame named by its caption,
// each panel a push button that can be pressed, each image a picture with the text it shows,
// and a notification through which a form announces what just changed.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace formkit {

// Gives the kit's widgets their accessible interfaces; every form calls it, the first one
// installs the factory.
void InstallAccessibility();

// Puts a screen reader on the window's picture that holds the reading, if one does; from the
// event loop, after the window's own focus has reached the screen reader.
void FocusReadingPicture(QWidget* window);

// Tells a screen reader that the text of an object changed from old to text.
void NotifyTextChanged(QObject* object, const QString& old, const QString& text);

}  // namespace formkit
