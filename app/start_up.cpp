// The fixed order of start-up: each window's creation runs to its end before the next one.
#include "app/start_up.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include "formkit/formkit.h"
#include "screens/briefing/form_mess.h"
#include "screens/map/form_map.h"
#include "screens/puzzle/form_main.h"
#include "screens/welcome/form_welcome.h"

void StartUp() {
  formkit::RequireDerivedFormResource = true;
  formkit::Application& Application = formkit::Application::Instance();
  Application.SetTitle("Ormel2024");
  Application.SetScaled(true);
  Application.Initialize();
  // The welcome window comes first: it sets the layout unit and asks for a fresh board,
  // which the map's creation then builds.
  Application.CreateForm(formWelcome);
  Application.CreateForm(FormMess);
  Application.CreateForm(FormMap);
  Application.CreateForm(formMain);
}

bool DisplayAvailable() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  // A platform chosen by hand (offscreen, vnc, wayland, ...) is the user's call.
  if (set("QT_QPA_PLATFORM")) return true;
  // Otherwise Qt opens the X display, and aborts the program when it cannot: try it first.
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  // A Wayland session may still serve Qt without X, where its Wayland platform is installed.
  return opened || set("WAYLAND_DISPLAY");
}
