// The program's start: the application's settings and its four windows, created in order.
#pragma once

// Everything before the event loop; a QApplication must exist. The main program then runs
// formkit::Application::Instance().Run().
void StartUp();

// Whether Qt will find a display to open windows on; without one it would abort.
// An explicitly chosen Qt platform is taken on trust.
bool DisplayAvailable();
