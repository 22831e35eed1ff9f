// Dark Ormel: restore the station's main power by cracking a code of twelve riddles.
#include <QApplication>
#include <cstdio>

#include "formkit.h"
#include "start_up.h"

int main(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fputs("Dark Ormel needs a graphical desktop, and no display could be opened.\n", stderr);
    return 1;
  }
  QApplication toolkit(argc, argv);
  StartUp();
  return formkit::Application::Instance().Run();
}
