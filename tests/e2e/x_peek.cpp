// x_peek: the end-to-end tests' eyes on the X server, and the one hand xdotool lacks.
//
//   x_peek windows              one line per viewable top-level window: "id x y w h name",
//                               with the position and size of its inside, within any border
//   x_peek look [X Y ...]       the windows as above, a line "--", then, when exactly one window
//                               is viewable, the colour at each point of its inside, one
//                               "R G B" line each: one connection for one glance at the screen
//   x_peek name ID              the title of window ID, mapped or not
//   x_peek pixel X Y [X Y ...]  the colour of the screen at each point, one "R G B" line each
//   x_peek sum X Y W H          a checksum of the screen's pixels in that rectangle
//   x_peek count X Y W H R G B  how many pixels in that rectangle have exactly that colour
//   x_peek close ID             asks window ID to close, as a window manager's close button does:
//                               a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW
//   x_peek keycode KEYSYM       the key that carries KEYSYM in the current keyboard layout
//   x_peek watch                until the display goes away, one line per top-level window
//                               mapped ("map ID") or unmapped ("unmap ID"): the history
//                               a failing test shows
//
// Every command answers once and exits; the polling lives in the shell harness.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int Fail(const char* message) {
  std::fprintf(stderr, "x_peek: %s\n", message);
  return 2;
}

// Errors such as BadWindow for a window that vanished between two requests are expected while
// windows come and go: report nothing, the caller polls again.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::string WindowName(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && type == utf8 && format == 8) {
    std::string name(reinterpret_cast<char*>(data), count);
    XFree(data);
    return name;
  }
  if (data != nullptr) XFree(data);
  char* plain = nullptr;
  if (XFetchName(display, window, &plain) != 0 && plain != nullptr) {
    std::string name(plain);
    XFree(plain);
    return name;
  }
  return {};
}

struct Inside {
  int count = 0;
  int x = 0;
  int y = 0;
};

Inside ListWindows(Display* display) {
  Inside inside;
  Window root = DefaultRootWindow(display);
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) {
    Fail("cannot list the root window's children");
    inside.count = -1;
    return inside;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0) continue;
    if (attributes.map_state != IsViewable || attributes.c_class != InputOutput) continue;
    // The inside of the window, where its own drawing starts, is within its border.
    std::printf("0x%lx %d %d %d %d %s\n", children[i], attributes.x + attributes.border_width,
                attributes.y + attributes.border_width,
                attributes.width, attributes.height, WindowName(display, children[i]).c_str());
    ++inside.count;
    inside.x = attributes.x + attributes.border_width;
    inside.y = attributes.y + attributes.border_width;
  }
  if (children != nullptr) XFree(children);
  return inside;
}

XImage* Grab(Display* display, int x, int y, int width, int height) {
  return XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height), AllPlanes, ZPixmap);
}

// The screen is TrueColor at depth 24: a pixel value holds 8 bits each of red, green, blue.
void Rgb(const XImage* image, unsigned long value, int& red, int& green, int& blue) {
  const auto channel = [value](unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long bits = (value & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(bits * 255 / top);
  };
  red = channel(image->red_mask);
  green = channel(image->green_mask);
  blue = channel(image->blue_mask);
}

int Pixels(Display* display, int argc, char** argv, int x0 = 0, int y0 = 0) {
  for (int i = 2; i + 1 < argc; i += 2) {
    XImage* image = Grab(display, x0 + std::atoi(argv[i]), y0 + std::atoi(argv[i + 1]), 1, 1);
    if (image == nullptr) return Fail("cannot read the screen there");
    int red = 0, green = 0, blue = 0;
    Rgb(image, XGetPixel(image, 0, 0), red, green, blue);
    XDestroyImage(image);
    std::printf("%d %d %d\n", red, green, blue);
  }
  return 0;
}

int Sum(Display* display, int x, int y, int width, int height) {
  XImage* image = Grab(display, x, y, width, height);
  if (image == nullptr) return Fail("cannot read the screen there");
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a over the pixel values
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      hash ^= XGetPixel(image, column, row) & 0xFFFFFFUL;
      hash *= 1099511628211ULL;
    }
  XDestroyImage(image);
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  return 0;
}

int Count(Display* display, char** argv) {
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  const int wantRed = std::atoi(argv[6]), wantGreen = std::atoi(argv[7]), wantBlue = std::atoi(argv[8]);
  XImage* image = Grab(display, x, y, width, height);
  if (image == nullptr) return Fail("cannot read the screen there");
  long found = 0;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      int red = 0, green = 0, blue = 0;
      Rgb(image, XGetPixel(image, column, row), red, green, blue);
      found += red == wantRed && green == wantGreen && blue == wantBlue;
    }
  XDestroyImage(image);
  std::printf("%ld\n", found);
  return 0;
}

int Keycode(Display* display, const char* name) {
  const KeySym keysym = XStringToKeysym(name);
  if (keysym == NoSymbol) return Fail("no such keysym");
  const KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) return Fail("no key carries that keysym in the current layout");
  std::printf("%d\n", code);
  return 0;
}

int Watch(Display* display) {
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  std::printf("watching\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event{};
    XNextEvent(display, &event);  // ends the program when the display goes away
    if (event.type == MapNotify && event.xmap.event == root) {
      std::printf("map 0x%lx\n", event.xmap.window);
    } else if (event.type == UnmapNotify && event.xunmap.event == root) {
      std::printf("unmap 0x%lx\n", event.xunmap.window);
    } else {
      continue;
    }
    std::fflush(stdout);
  }
}

int Look(Display* display, int argc, char** argv) {
  const Inside inside = ListWindows(display);
  if (inside.count < 0) return 2;
  std::printf("--\n");
  return inside.count == 1 ? Pixels(display, argc, argv, inside.x, inside.y) : 0;
}

int Close(Display* display, Window window) {
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  Atom* offered = nullptr;
  int offeredCount = 0;
  bool accepts = false;
  if (XGetWMProtocols(display, window, &offered, &offeredCount) != 0) {
    for (int i = 0; i < offeredCount; ++i) accepts = accepts || offered[i] == deleteWindow;
    XFree(offered);
  }
  if (!accepts) return Fail("the window does not take WM_DELETE_WINDOW close requests");
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
    return Fail("cannot send the close request");
  }
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: x_peek windows | look X Y.. | name ID | pixel X Y.. | sum X Y W H | count X Y W H R G B | close ID | keycode KEYSYM | watch");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display named by DISPLAY");
  XSetErrorHandler(IgnoreErrors);
  const std::string_view command = argv[1];
  int status = 0;
  if (command == "windows" && argc == 2) {
    status = ListWindows(display).count < 0 ? 2 : 0;
  } else if (command == "look" && argc % 2 == 0) {
    status = Look(display, argc, argv);
  } else if (command == "name" && argc == 3) {
    std::printf("%s\n", WindowName(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0))).c_str());
  } else if (command == "pixel" && argc >= 4 && argc % 2 == 0) {
    status = Pixels(display, argc, argv);
  } else if (command == "sum" && argc == 6) {
    status = Sum(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  } else if (command == "count" && argc == 9) {
    status = Count(display, argv);
  } else if (command == "keycode" && argc == 3) {
    status = Keycode(display, argv[2]);
  } else if (command == "watch" && argc == 2) {
    status = Watch(display);
  } else if (command == "close" && argc == 3) {
    status = Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  } else {
    status = Fail("usage: x_peek windows | look X Y.. | name ID | pixel X Y.. | sum X Y W H | count X Y W H R G B | close ID | keycode KEYSYM | watch");
  }
  std::fflush(stdout);
  XCloseDisplay(display);
  return status;
}
