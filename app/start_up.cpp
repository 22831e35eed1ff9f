// The fixed order of start-up: each window's creation runs to its end before the next one.
#include "start_up.h"

#include <cstdlib>

#include "form_main.h"
#include "form_map.h"
#include "form_mess.h"
#include "form_welcome.h"
#include "formkit.h"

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
  // A platform chosen by hand (offscreen, vnc, ...) is the user's call.
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}
