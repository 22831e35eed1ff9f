// The fixed order of start-up: each window's creation runs to its end before the next one.
#include "app/start_up.h"

#include "formkit/formkit.h"
#include "screens/briefing/form_mess.h"
#include "screens/map/form_map.h"
#include "screens/puzzle/form_main.h"
#include "screens/welcome/form_welcome.h"

void StartUp() {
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
