// Whether the game has a display to start on, asked of the machine before Qt starts.
#pragma once

// Picks the Qt platform whose display really opens, in Qt's own order, and sets
// QT_QPA_PLATFORM to it, so that Qt neither aborts nor warns about a platform it cannot load.
// False where no display can be opened. Call before the QApplication exists.
bool DisplayAvailable();
