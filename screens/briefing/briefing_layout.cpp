// The briefing window's layout arithmetic.
#include "screens/briefing/briefing_layout.h"

#include "screens/shared/units.h"
#include "screens/shared/window_text.h"

BriefingLayout BriefingLayoutFor(std::int32_t scaleUnit, std::int32_t windowWidth,
                                 std::int32_t windowHeight) {
  constexpr int panelCount = 3;
  constexpr int marginsBelowText = panelCount + 2;
  BriefingLayout layout;
  layout.MessMargin = MarginOf(scaleUnit);
  // The window already has the size of the density: the panels span its width, and the text
  // area takes the share of its height that 240 is of the design's 480, both as they stand.
  layout.PanelWidth = windowWidth - 2 * layout.MessMargin;
  layout.MessAreaHeight = Trunc(static_cast<double>(windowHeight) * BriefingAreaDesignHeight / DesignHeight);
  layout.MessAreaWidth = windowWidth - 2 * layout.MessMargin;
  layout.P = Trunc(static_cast<double>(layout.MessAreaHeight - marginsBelowText * layout.MessMargin) /
                   panelCount);
  const std::int32_t M = layout.MessMargin;
  const std::int32_t A = layout.MessAreaHeight;
  layout.imgMess = {M, M, layout.MessAreaWidth, A};
  layout.pan01 = {M, A + 2 * M, layout.PanelWidth, layout.P};
  layout.pan02 = {M, A + 3 * M + layout.P, layout.PanelWidth, layout.P};
  layout.pan03 = {M, A + 4 * M + 2 * layout.P, layout.PanelWidth, layout.P};
  return layout;
}
