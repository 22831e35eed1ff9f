// One game of the soak: the tick that sends one event at a time, the events, and the checks.
#include "soak_player.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "formkit/qt/qt_platform.h"
#include "formkit/windows/session.h"
#include "formkit/qt/testing.h"
#include "game/catalogue.h"
#include "game_fixture.h"
#include "scripted_player.h"
#include "soak_keys.h"

namespace {

formkit::Application& App() { return formkit::Application::Instance(); }

std::string PointText(QPoint at) { return "(" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ")"; }

// The name of a control of a game window, for messages.
std::string ControlName(const QWidget* widget) {
  struct Named {
    const formkit::Control* control;
    const char* name;
  };
  const Named controls[] = {
      {&formWelcome->imgBadge, "imgBadge"}, {&formWelcome->pan01, "pan01"},
      {&formWelcome->pan02, "pan02"},       {&formWelcome->pan03, "pan03"},
      {&formWelcome->imgMess, "imgMess"},   {&FormMess->imgMess, "imgMess"},
      {&FormMess->pan01, "pan01"},          {&FormMess->pan02, "pan02"},
      {&FormMess->pan03, "pan03"},          {&FormMap->imgMap, "imgMap"},
      {&formMain->imgMain, "imgMain"},      {&formMain->lblRow, "lblRow"},
      {&formMain->lblCol, "lblCol"},        {&formMain->lblSuccess, "lblSuccess"},
      {&formMain->lblOutput, "lblOutput"},  {&formMain->lblLevel, "lblLevel"},
  };
  for (const Named& named : controls)
    if (formkit::WidgetOf(*named.control) == widget) return named.name;
  return "an unnamed child widget";
}

char StateLetter(SquareState state) {
  switch (state) {
    case Cleared: return 'C';
    case Open: return 'O';
    case Locked: return 'L';
  }
  return '?';
}

std::string DescribeBoard(const BoardModel& board) {
  std::string text = "cursor (" + std::to_string(board.CursorCol()) + "," + std::to_string(board.CursorRow()) +
                     "), squares row by row (C cleared, O open, L locked):";
  for (std::int32_t r = 0; r < BoardRows; ++r) {
    text += ' ';
    for (std::int32_t c = 0; c < BoardColumns; ++c) text += StateLetter(board.Square(c, r));
  }
  return text;
}

std::string Hex(QRgb colour) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
  return text;
}

}  // namespace

std::string WindowName(const formkit::Form* form) {
  if (form == formWelcome) return "welcome";
  if (form == FormMess) return "briefing";
  if (form == FormMap) return "map";
  if (form == formMain) return "puzzle";
  return "an unknown window";
}

SoakPlayer::SoakPlayer(Settings settings) : settings_(std::move(settings)), rng_(settings_.seed) {}

int SoakPlayer::Play() {
  // As the window tests start the game: the real start-up at 96 pixels per inch.
  formkit::QtPlatform platform;
  formkit::Application application(platform);
  formkit::KitTesting::SetPixelsPerInch(96);
  StartUp();
  expectedCaption_ = "Dark Ormel";
  ArmNextTick();
  App().Run();
  endedByGame_ = failure_.empty() && !limitReached_;
  if (failure_.empty() && settings_.style == Style::Straight && !(endedByGame_ && reachedFinale_))
    Fail("at the end", "the straight game did not end at the finale (last event: " + lastEvent_ + ")");
  return failure_.empty() ? 0 : 3;
}

void SoakPlayer::ArmNextTick() {
  QTimer::singleShot(0, &context_, [this] { Tick(); });
}

void SoakPlayer::Note(const std::string& event) {
  lastEvent_ = event;
  if (settings_.verbose)
    std::printf("event %ld (game step %ld): %s\n", settings_.firstEvent + step_ - 1, step_, event.c_str());
}

void SoakPlayer::Tick() {
  if (App().Terminated()) return;  // the loops are unwinding; Run returns next
  // After keys typed ahead, the tick may come inside the last turn of a modal loop that one of
  // them closed, before the screen below is back, or while keys still wait for it: the next
  // event comes once a screen shows and every key has reached one.
  const bool keysWaiting = formkit::Session::Current().Keys().Waiting();
  bool between = keysWaiting;
  if (!between) {
    between = true;
    for (const auto& form : formkit::KitTesting::Forms())
      if (formkit::WidgetOf(*form)->isVisible()) between = false;
  }
  if (between && ++ticksWaited_ <= 1000) {
    ArmNextTick();
    return;
  }
  ticksWaited_ = 0;
  if (keysWaiting) return Fail("after event " + std::to_string(step_), "keys typed ahead never reached a screen");
  Check("after event " + std::to_string(step_));
  if (App().Terminated()) return;
  if (step_ >= settings_.maxEvents) {
    limitReached_ = true;
    App().Terminate();
    return;
  }
  formkit::Form* showing = nullptr;
  for (const auto& form : formkit::KitTesting::Forms())
    if (formkit::WidgetOf(*form)->isVisible()) showing = form.get();
  // Every event is checked at the next tick: by then the game has handled it completely,
  // including the end of a modal loop it closed (that loop returns before the next tick).
  if (settings_.style == Style::Straight) SendStraight(showing);
  else SendRandom(showing);
}

// ---- Events ----------------------------------------------------------------------------

void SoakPlayer::PressKey(formkit::Form* form, Qt::Key key, std::uint16_t code, Qt::KeyboardModifiers modifiers) {
  ++step_;
  std::string text = "key " + QKeySequence(key).toString().toStdString() + " (code " + std::to_string(code) + ")";
  if (modifiers & Qt::ShiftModifier) text += " with Shift";
  if (modifiers & Qt::ControlModifier) text += " with Ctrl";
  if (modifiers & Qt::AltModifier) text += " with Alt";
  Note(text + " on " + WindowName(form));
  // The welcome window shows the code of every key it hears: expected from here on, also
  // inside the windows this key may open.
  if (form == formWelcome) expectedCaption_ = std::to_string(code);
  // Armed before the key: it may open a modal window and return only when that closes.
  ArmNextTick();
  QWidget* widget = formkit::WidgetOf(*form);
  // The text a US keyboard types with the key (QTest's own table stops at the media keys).
  QString keyText;
  if (key >= 0x20 && key <= 0x7E) {
    const QChar character(key);
    keyText = modifiers & Qt::ShiftModifier ? QString(character) : QString(character.toLower());
  }
  if (modifiers == Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, widget, key, keyText, Qt::NoModifier);
    return;
  }
  // One press with the modifiers already held, as when the player holds Shift and types
  // (the modifier's own press is an event of its own in this stream).
  QTest::simulateEvent(widget, true, key, modifiers, keyText, false);
  QTest::simulateEvent(widget, false, key, modifiers, keyText, false);
}

void SoakPlayer::TypeAhead(formkit::Form* form) {
  ++step_;
  const std::uint64_t count = 2 + Below(6);
  std::string text = "keys typed ahead on " + WindowName(form) + ":";
  for (std::uint64_t i = 0; i < count; ++i) {
    // Now and then the open riddle's answer, so that typed-ahead games get into the board.
    const bool answer = PuzzleLevel >= 0 && PuzzleLevel < RiddleCount && Chance(30);
    const SoakKey& key = FavouredSoakKeys()[Below(FavouredSoakKeys().size())];
    const auto code = answer ? *AnswerKey(PuzzleLevel) : key.code;
    const Qt::Key qtKey = answer ? Qt::Key(code) : key.key;
    const QString keyText = qtKey >= 0x20 && qtKey <= 0x7E ? QString(QChar(qtKey)).toLower() : QString();
    text += " " + std::to_string(code);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(formkit::WidgetOf(*form), new QKeyEvent(type, qtKey, Qt::NoModifier, keyText));
  }
  Note(text);
  // Which of them the welcome screen hears is known only once they are handled.
  expectedCaption_.clear();
  // After the keys: a key that opens a screen runs its modal loop, in which the rest and then
  // the tick are handled.
  ArmNextTick();
}

void SoakPlayer::Click(formkit::Form* form, QPoint at) {
  ++step_;
  QWidget* window = formkit::WidgetOf(*form);
  QWidget* target = window->childAt(at);
  if (target) {
    Note("click at " + PointText(at) + " on " + WindowName(form) + " " + ControlName(target));
    ArmNextTick();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, at));
  } else {
    Note("click at " + PointText(at) + " on the bare " + WindowName(form) + " window");
    ArmNextTick();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  }
}

void SoakPlayer::Move(formkit::Form* form, QPoint at) {
  ++step_;
  Note("pointer to " + PointText(at) + " over " + WindowName(form));
  // A move opens nothing; it is sent before the next tick is armed, because QTest lets the
  // platform deliver it (with the enter and leave events it implies) by processing events.
  QTest::mouseMove(formkit::WidgetOf(*form), at);
  ArmNextTick();
}

void SoakPlayer::RequestClose(formkit::Form* form) {
  ++step_;
  Note("close request on " + WindowName(form));
  ArmNextTick();
  formkit::WidgetOf(*form)->close();
}

QPoint SoakPlayer::RandomPoint(formkit::Form* form, bool favourControls) {
  QWidget* window = formkit::WidgetOf(*form);
  if (favourControls) {
    std::vector<QRect> places;
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (child->isVisible() && !child->geometry().isEmpty()) places.push_back(child->geometry());
    if (!places.empty()) {
      const QRect place = places[Below(places.size())];
      return {place.left() + int(Below(std::uint64_t(place.width()))),
              place.top() + int(Below(std::uint64_t(place.height())))};
    }
  }
  return {int(Below(std::uint64_t(window->width()))), int(Below(std::uint64_t(window->height())))};
}

void SoakPlayer::SendRandom(formkit::Form* form) {
  // Now and then the riddle's own answer, so that games get deep into the board.
  if (form == formMain && PuzzleLevel >= 0 && PuzzleLevel < RiddleCount && Chance(25)) {
    const std::uint16_t code = *AnswerKey(PuzzleLevel);
    PressKey(form, Qt::Key(code), code, Chance(20) ? Qt::ShiftModifier : Qt::NoModifier);
    return;
  }
  const std::uint64_t roll = Below(100);
  if (roll < 6) {
    TypeAhead(form);
  } else if (roll < 58) {
    const std::vector<SoakKey>& keys = Chance(55) ? FavouredSoakKeys() : AllSoakKeys();
    const SoakKey& key = keys[Below(keys.size())];
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (Chance(15)) {
      const std::uint64_t set = 1 + Below(7);
      if (set & 1) modifiers |= Qt::ShiftModifier;
      if (set & 2) modifiers |= Qt::ControlModifier;
      if (set & 4) modifiers |= Qt::AltModifier;
    }
    PressKey(form, key.key, key.code, modifiers);
  } else if (roll < 82) {
    Click(form, RandomPoint(form, Chance(75)));
  } else if (roll < 97) {
    QPoint at = RandomPoint(form, Chance(70));
    if (Chance(10)) at = Chance(50) ? QPoint(-15, -15) : QPoint(form->Width() + 15, form->Height() / 2);
    Move(form, at);
  } else {
    RequestClose(form);
  }
}

void SoakPlayer::SendStraight(formkit::Form* form) {
  if (form == formWelcome) {
    PressKey(form, Qt::Key_Return, 13, Qt::NoModifier);
  } else if (form == FormMess) {
    // One tip on the way, then on to the map.
    if (!briefingTipShown_) {
      briefingTipShown_ = true;
      PressKey(form, Qt::Key_T, 'T', Qt::NoModifier);
    } else {
      PressKey(form, Qt::Key_Return, 13, Qt::NoModifier);
    }
  } else if (form == FormMap) {
    PressKey(form, Qt::Key_Space, 32, Qt::NoModifier);
  } else if (form == formMain && PuzzleLevel >= 0 && PuzzleLevel < RiddleCount) {
    const std::uint16_t code = *AnswerKey(PuzzleLevel);
    PressKey(form, Qt::Key(code), code, Qt::NoModifier);
  } else if (form == formMain) {
    // The finale: any key ends the game.
    PressKey(form, Qt::Key_Space, 32, Qt::NoModifier);
  }
}

// ---- Checks ----------------------------------------------------------------------------

void SoakPlayer::Fail(const std::string& when, const std::string& what) {
  if (!failure_.empty()) return;
  failure_ = settings_.where + ", event " + std::to_string(settings_.firstEvent + step_ - 1) + " (step " +
             std::to_string(step_) + " of this game), " + when + ": " + what + "; last event sent: " + lastEvent_;
  std::fprintf(stderr, "SOAK FAILURE: %s\n", failure_.c_str());
  std::fflush(stderr);
  App().Terminate();
}

void SoakPlayer::Check(const std::string& when) {
  if (!failure_.empty() || App().Terminated()) return;

  const int visible = ScriptedPlayer::VisibleCount();
  if (visible > 1) {
    std::string showing;
    for (const auto& form : formkit::KitTesting::Forms())
      if (formkit::WidgetOf(*form)->isVisible()) showing += (showing.empty() ? "" : ", ") + WindowName(form.get());
    return Fail(when, "more than one game window shows: " + showing);
  }
  if (visible == 0) return Fail(when, "no game window shows while the game runs");

  const int depth = formkit::Session::Current().ModalDepth();
  if (depth < 0 || depth > 3)
    return Fail(when, "modal depth is " + std::to_string(depth) + " (at most 3: briefing, map, puzzle)");

  const BoardModel& board = MapTesting::Board();
  if (!board.HoldsInvariant()) return Fail(when, "the board breaks its rule: " + DescribeBoard(board));

  if (!FormMap->imgMap.HasBitmap()) return Fail(when, "the map has no picture");
  const QImage& picture = formkit::KitTesting::Bitmap(FormMap->imgMap);
  for (std::int32_t c = 0; c < BoardColumns; ++c) {
    for (std::int32_t r = 0; r < BoardRows; ++r) {
      // Three pixels inside the square's top-left corner: inside its outline, and far
      // from the centred fragment a cleared square carries.
      const SquareRect square = SquareRectOf(MapTesting::Layout(), c, r);
      const int x = square.x1 + 3, y = square.y1 + 3;
      const QRgb expected = GameTest::Rgb(SquareFill(board.Square(c, r)));
      const QRgb seen = GameTest::PixelAt(picture, x, y);
      if (seen != expected)
        return Fail(when, "the map picture disagrees with the board at square (" + std::to_string(c) + "," +
                              std::to_string(r) + "): pixel " + PointText({x, y}) + " is " + Hex(seen) +
                              ", the square's state " + StateLetter(board.Square(c, r)) + " paints " +
                              Hex(expected) + "; " + DescribeBoard(board));
    }
  }

  if (!expectedCaption_.empty() && formWelcome->Caption() != expectedCaption_)
    return Fail(when, "the welcome window's caption is \"" + formWelcome->Caption() + "\", expected \"" +
                          expectedCaption_ + "\" (the code of the last key it heard)");

  if (formkit::WidgetOf(*formMain)->isVisible() && PuzzleLevel == FinaleLevel) reachedFinale_ = true;
}
