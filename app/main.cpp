// Dark Ormel: restore the station's main power by cracking a code of twelve riddles.
#include <QApplication>
#include <QIcon>
#include <cstdio>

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
  return formkit::Application::Instance().Run();
}
