// The program's start: the application's settings and its four windows, created in order.
#pragma once

// Everything before the event loop; a QApplication must exist. The main program then runs
// formkit::Application::Instance().Run().
void StartUp();

