// Dark Ormel: restore the station's main power by cracking a code of twelve riddles.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "app/start_up.h"
#include "formkit/formkit.h"

int main(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fputs("Dark Ormel needs a graphical desktop, and no display could be opened.\n", stderr);
    return 1;
  }
  QApplication toolkit(argc, argv);
  // Lets the desktop match the running windows to the installed launcher and its icon.
  QGuiApplication::setDesktopFileName("io.github.darkormel.DarkOrmel");
  QGuiApplication::setWindowIcon(QIcon::fromTheme("io.github.darkormel.DarkOrmel"));
  StartUp();
  const int status = formkit::Application::Instance().Run();
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // Qt 6.4's Wayland client now and then waits for ever on one of its own threads while it
    // shuts down, leaving the last screen on the desktop. The game keeps nothing to write
    // back, so it ends here; the compositor takes the window away with the connection.
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
