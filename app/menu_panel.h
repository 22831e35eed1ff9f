// The menu panels of the welcome and briefing windows: white at rest, pink under the
// pointer, the hand pointer over them. Nothing else about a panel changes on hover.
#pragma once

#include "formkit.h"
#include "palette.h"

inline void PrepareMenuPanel(formkit::Panel& panel) {
  panel.SetColor(Palette::PanelAtRest);
  panel.SetCursor(formkit::Cursor::HandPoint);
}

inline void MenuPanelEnter(formkit::Panel& panel) { panel.SetColor(Palette::PanelHovered); }
inline void MenuPanelLeave(formkit::Panel& panel) { panel.SetColor(Palette::PanelAtRest); }
