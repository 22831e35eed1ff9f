// Qt's order of platforms, each candidate checked before Qt would commit to it.
#include "app/display_choice.h"

#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Qt 6 on Linux, with no platform asked for: Wayland first when WAYLAND_DISPLAY is set (even
// empty) or the session says wayland (exactly that word), then X.
std::vector<std::string> QtDefaultOrder(const DisplayEnvironment& environment) {
  std::vector<std::string> order;
  if (environment.waylandDisplay || environment.sessionType == "wayland") order.push_back("wayland");
  order.push_back("xcb");
  return order;
}

bool Opens(const std::string& candidate, const DisplayEnvironment& environment,
           const DisplayProbes& probes) {
  // "name:arguments" names the plugin before the colon.
  const std::string name = candidate.substr(0, candidate.find(':'));
  if (name.rfind("wayland", 0) == 0)
    return probes.pluginInstalled("wayland") && probes.waylandAnswers(environment.waylandDisplay);
  if (name == "xcb") return probes.pluginInstalled("xcb") && probes.xAnswers();
  // Any other platform is taken on trust, but only one Qt has: an unknown name would end in
  // Qt's abort.
  return !name.empty() && probes.pluginInstalled(name);
}

}  // namespace

std::string ChooseDisplayPlatform(const DisplayEnvironment& environment,
                                  const DisplayProbes& probes) {
  if (environment.qtPlatform && !environment.qtPlatform->empty()) {
    // A platform asked for by hand, or a list of them: Qt tries them in order, and so do we.
    for (const std::string& candidate : Split(*environment.qtPlatform, ';')) {
      if (Opens(candidate, environment, probes)) return candidate;
    }
    return "";
  }
  std::vector<std::string> order = QtDefaultOrder(environment);
  // Qt would not look for Wayland then, but a compositor on the default socket is a working
  // display all the same: tried last.
  if (order.front() != "wayland") order.push_back("wayland");
  for (const std::string& candidate : order) {
    if (Opens(candidate, environment, probes)) return candidate;
  }
  return "";
}
