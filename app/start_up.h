// The program's start: the application's settings and its four windows, created in order.
#pragma once

// Everything before the event loop; the platform's application object must exist. The entry
// then runs formkit::Application::Instance().Run().
void StartUp();

