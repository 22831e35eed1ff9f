// Dark Ormel on Windows: restore the station's main power by cracking a code of twelve riddles.
#include <windows.h>

#include "app/start_up.h"
#include "formkit/formkit.h"
#include "formkit/win32/win32_platform.h"
#include "resource_ids.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  formkit::Win32Platform platform(instance, IDI_DARK_ORMEL, IDR_FONT_NIMBUS_MONO_PS);
  formkit::Application application(platform);
  StartUp();
  return application.Run();
}
