// The menu panels of the welcome and briefing windows: white at rest, pink under the
// pointer, the hand pointer over them. Nothing else about a panel changes on hover.
#pragma once

#include "formkit/formkit.h"
#include "screens/shared/palette.h"

inline void PrepareMenuPanel(formkit::Panel& panel) {
  panel.SetColor(Palette::PanelAtRest);
  panel.SetCursor(formkit::Cursor::HandPoint);
}

// Binds a panel's click and pointer events to its window's handlers of the same names.
template <class Window>
void BindMenuPanel(formkit::Panel& panel, Window* window, void (Window::*click)(),
                   void (Window::*mouseEnter)(), void (Window::*mouseLeave)()) {
  panel.OnClick = [window, click] { (window->*click)(); };
  panel.OnMouseEnter = [window, mouseEnter] { (window->*mouseEnter)(); };
  panel.OnMouseLeave = [window, mouseLeave] { (window->*mouseLeave)(); };
}

inline void MenuPanelEnter(formkit::Panel& panel) { panel.SetColor(Palette::PanelHovered); }
inline void MenuPanelLeave(formkit::Panel& panel) { panel.SetColor(Palette::PanelAtRest); }
