// The program's start: the application's settings and its four windows, created in order.
#pragma once

// Everything before the event loop; a QApplication must exist. The main program then runs
// formkit::Application::Instance().Run().
void StartUp();

// Picks the Qt platform whose display really opens, in Qt's own order, and sets
// QT_QPA_PLATFORM to it, so that Qt neither aborts nor warns about a platform it cannot load.
// False where no display can be opened. Call before the QApplication exists.
bool DisplayAvailable();
