// The puzzle window: one riddle, or the finale, drawn as seven lines; it judges one key.
// It also carries the hidden labels through which the map tells it what to show.
#pragma once

#include <cstdint>

#include "formkit/formkit.h"

// The level on show; kept after the window closes, until the next showing.
extern std::int32_t PuzzleLevel;

class TformMain : public formkit::Form {
 public:
  TformMain();

  formkit::Image imgMain{*this};
  formkit::Label lblRow{*this, "lblRow"};
  formkit::Label lblCol{*this, "lblCol"};
  formkit::Label lblSuccess{*this, "no"};
  formkit::Label lblOutput{*this, "A"};
  formkit::Label lblLevel{*this, "77"};

  void FormClick();
  void FormCreate();
  void FormKeyDown(formkit::VirtualKey& Key, formkit::ShiftState Shift);
  void FormShow();
  void imgMainClick();
  // Draws the level's picture while the window is away, so that it shows at once when the
  // level opens: the map asks for the next square's while the player looks at the board.
  void DrawAhead(std::int32_t level);

 private:
  // The level's seven lines on the picture; the same steps each time for the same level.
  void DrawLevel(std::int32_t level);
  // The picture's words for a screen reader, the window's description, and the announcement.
  void SayWhatIsShown();

  bool rulesHeard_ = false;  // a riddle's rules have been described once in full
};

extern TformMain* formMain;
