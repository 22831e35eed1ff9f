// Dark Ormel in the browser: the game on the page's canvas; a page cannot close its tab, so at
// the end it says the game has ended and offers a new one.
#include "app/start_up.h"
#include "formkit/formkit.h"
#include "formkit/web/ormel_web.h"
#include "formkit/web/web_platform.h"

int main() {
  formkit::web::WebPlatform platform;
  {
    formkit::Application application(platform);
    StartUp();
    application.Run();
  }
  ormel_game_ended();
  return 0;
}
