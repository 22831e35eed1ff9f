// Which Qt platform the game starts on: the one Qt itself would pick, in Qt's own order, but
// only where its display can really be opened, so that Qt never aborts on a missing display.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The environment variables Qt decides by; nullopt where unset (set and empty is not unset).
struct DisplayEnvironment {
  std::optional<std::string> qtPlatform;      // QT_QPA_PLATFORM
  std::optional<std::string> display;         // DISPLAY
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> sessionType;     // XDG_SESSION_TYPE
};

// Questions about the machine, asked only when the answer matters, in the order Qt would try.
struct DisplayProbes {
  // Whether Qt has the platform plugin of a family: "wayland" or "xcb".
  std::function<bool(const std::string& family)> pluginInstalled;
  // Whether a Wayland compositor answers on the socket named by WAYLAND_DISPLAY (nullopt:
  // the default one, wayland-0).
  std::function<bool(const std::optional<std::string>& waylandDisplay)> waylandAnswers;
  // Whether the X display opens.
  std::function<bool()> xAnswers;
};

// The value for QT_QPA_PLATFORM, or an empty string when no display can be opened.
// A platform other than Wayland or X (offscreen, vnc, eglfs...) is taken on trust.
std::string ChooseDisplayPlatform(const DisplayEnvironment& environment,
                                  const DisplayProbes& probes);
