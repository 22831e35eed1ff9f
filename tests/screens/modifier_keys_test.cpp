// Modifier keys on the map and the finale, sent as a keyboard sends them: the modifier's own
// press first, then the key it changes. Alone a modifier does nothing and the next key acts;
// a key with Alt or a Windows key held is the desktop's (Alt+Tab, Alt+F4) and does nothing
// either; Shift, Ctrl, AltGr and the locks leave the key what it is.
#include "game_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>

#include "game/catalogue.h"

namespace {

class ModifierKeysTest : public GameTest {};

struct Modifier {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers held;  // what it puts in effect while down; none for a lock or Menu
};

// Every key the form kit counts as a modifier, as Qt names them on X.
const Modifier kModifiers[] = {
    {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
    {"Ctrl", Qt::Key_Control, Qt::ControlModifier},
    {"Alt", Qt::Key_Alt, Qt::AltModifier},
    {"AltGr", Qt::Key_AltGr, Qt::GroupSwitchModifier},
    {"Caps Lock", Qt::Key_CapsLock, {}},
    {"Num Lock", Qt::Key_NumLock, {}},
    {"Scroll Lock", Qt::Key_ScrollLock, {}},
    {"left Windows key", Qt::Key_Super_L, Qt::MetaModifier},
    {"right Windows key", Qt::Key_Super_R, Qt::MetaModifier},
    {"Menu", Qt::Key_Menu, {}},
};
constexpr Modifier kShift{"Shift", Qt::Key_Shift, Qt::ShiftModifier};
constexpr Modifier kCtrl{"Ctrl", Qt::Key_Control, Qt::ControlModifier};
constexpr Modifier kAlt{"Alt", Qt::Key_Alt, Qt::AltModifier};
constexpr Modifier kAltGr{"AltGr", Qt::Key_AltGr, Qt::GroupSwitchModifier};
constexpr Modifier kSuper{"Windows key", Qt::Key_Super_L, Qt::MetaModifier};

// A key with modifiers held: each pressed in turn before it, let go in reverse after it.
struct Chord {
  const char* name;
  std::vector<Modifier> held;
  Qt::Key key;
};

const std::vector<Chord> kDesktopChords = {
    {"Alt+Tab", {kAlt}, Qt::Key_Tab},
    {"Alt+F4", {kAlt}, Qt::Key_F4},
    {"Alt+Esc", {kAlt}, Qt::Key_Escape},
    {"Alt+Space", {kAlt}, Qt::Key_Space},
    {"Alt+A", {kAlt}, Qt::Key_A},
    {"Shift+Alt+Tab", {kShift, kAlt}, Qt::Key_Tab},
    {"Ctrl+Alt+T", {kCtrl, kAlt}, Qt::Key_T},
    {"Windows key+Space", {kSuper}, Qt::Key_Space},
    {"Windows key+L", {kSuper}, Qt::Key_L},
    {"Windows key+Esc", {kSuper}, Qt::Key_Escape},
};

// The modifier pressed and let go on its own, as two events of the form's window.
void Alone(formkit::Form* form, const Modifier& m) {
  QWidget* widget = formkit::WidgetOf(*form);
  QTest::sendKeyEvent(QTest::Press, widget, m.key, QString(), m.held);
  QTest::sendKeyEvent(QTest::Release, widget, m.key, QString(), Qt::NoModifier);
}

void Play(formkit::Form* form, const Chord& chord) {
  QWidget* widget = formkit::WidgetOf(*form);
  Qt::KeyboardModifiers held;
  for (const Modifier& m : chord.held) QTest::sendKeyEvent(QTest::Press, widget, m.key, QString(), held |= m.held);
  QTest::keyClick(widget, chord.key, held);
  for (auto m = chord.held.rbegin(); m != chord.held.rend(); ++m)
    QTest::sendKeyEvent(QTest::Release, widget, m->key, QString(), held &= ~m->held);
}

// Keys typed ahead: posted to the game's window all at once, each pressed and let go, as the
// window system hands over keys the game has not read yet.
void Post(formkit::Form* form, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QWidget* window = formkit::WidgetOf(*form)->window();
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}
void PostAlone(formkit::Form* form, const Modifier& m) { Post(form, m.key, m.held); }
// Set once every event posted before it has been handled.
void PostMark(bool& mark) {
  QMetaObject::invokeMethod(qApp, [&mark] { mark = true; }, Qt::QueuedConnection);
}

Qt::Key AnswerOf(std::int32_t level) { return GameTest::LetterKey(static_cast<char>(*AnswerKey(level))); }

// From the map, every riddle solved, up to the map with the whole board cleared.
void SolveAll(ScriptedPlayer& player) {
  for (std::int32_t level = 0; level < RiddleCount; ++level) {
    if (level != 11) player.On(FormMap, "map before " + std::to_string(level), [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
    player.On(formMain, "riddle " + std::to_string(level), [level] { ScriptedPlayer::Key(formMain, AnswerOf(level)); });
  }
}

}  // namespace

// Each modifier alone on the map, then Space: only Space opens the riddle, which its letter
// solves. A riddle opened by the modifier would be answered in its place and move the cursor.
TEST_F(ModifierKeysTest, AModifierAloneOnTheMapOpensNothingAndTheNextKeyOpensTheRiddle) {
  WalkToTheMap();
  std::int32_t level = 0;
  for (const Modifier& m : kModifiers) {
    player.On(FormMap, std::string("map, ") + m.name + " alone", [&m, level] {
      Alone(FormMap, m);
      EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMap)) << m.name << " alone left the map";
      EXPECT_EQ(MapTesting::Board().CursorLevel(), level)
          << m.name << " alone opened a riddle, which was answered";
      ScriptedPlayer::Key(FormMap, Qt::Key_Space);
    });
    player.On(formMain, std::string("riddle after ") + m.name, [level] {
      EXPECT_EQ(PuzzleLevel, level);
      ScriptedPlayer::Key(formMain, AnswerOf(level));
    });
    ++level;
  }
  player.On(FormMap, "map after the modifiers", [level] {
    EXPECT_EQ(MapTesting::Board().CursorLevel(), level);
    // Shift alone, then Esc: back to the briefing, with no riddle on the way.
    Alone(FormMap, kShift);
    ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
  });
  player.On(FormMess, "briefing", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Escape); });
  player.On(formWelcome, "exit", [] { ScriptedPlayer::Key(formWelcome, Qt::Key_Escape); });
  PlayToTheEnd();
}

// A key with Alt or a Windows key held does nothing on the map, Esc included; Shift, Ctrl,
// AltGr and Caps Lock leave the key what it is: Space opens the riddle with each of them.
TEST_F(ModifierKeysTest, AKeyWithAltOrAWindowsKeyHeldOnTheMapIsTheDesktops) {
  WalkToTheMap();
  player.On(FormMap, "the desktop's chords", [] {
    for (const Chord& chord : kDesktopChords) {
      Play(FormMap, chord);
      EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMap)) << chord.name << " left the map";
      EXPECT_EQ(MapTesting::Board().CursorLevel(), 0) << chord.name;
    }
    Play(FormMap, {"Ctrl+Space", {kCtrl}, Qt::Key_Space});
  });
  player.On(formMain, "riddle after Ctrl+Space", [] { ScriptedPlayer::Key(formMain, Qt::Key_Escape); });
  player.On(FormMap, "Shift+Space", [] { Play(FormMap, {"Shift+Space", {kShift}, Qt::Key_Space}); });
  player.On(formMain, "riddle after Shift+Space", [] { ScriptedPlayer::Key(formMain, Qt::Key_Escape); });
  player.On(FormMap, "AltGr+Space", [] { Play(FormMap, {"AltGr+Space", {kAltGr}, Qt::Key_Space}); });
  player.On(formMain, "riddle after AltGr+Space", [] { ScriptedPlayer::Key(formMain, Qt::Key_Escape); });
  player.On(FormMap, "Caps Lock, then Space", [] {
    Alone(FormMap, {"Caps Lock", Qt::Key_CapsLock, {}});
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  });
  player.On(formMain, "riddle after Caps Lock", [] { ScriptedPlayer::Key(formMain, AnswerOf(0)); });
  player.On(FormMap, "map, one square solved", [] { EXPECT_EQ(MapTesting::Board().CursorLevel(), 1); });
  LeaveFromTheMap();
  PlayToTheEnd();
}

// Alt+F4 as a window manager carries it out: the game sees Alt go down, then the window is
// asked to close. The map closes, back to the briefing; no riddle opened on the Alt takes the
// close request in its place.
TEST_F(ModifierKeysTest, AltF4OnTheMapGoesBackToTheBriefing) {
  WalkToTheMap();
  player.On(FormMap, "Alt, then the close request", [] {
    QTest::sendKeyEvent(QTest::Press, formkit::WidgetOf(*FormMap), Qt::Key_Alt, QString(), Qt::AltModifier);
    formkit::WidgetOf(*FormMap)->close();
  });
  player.On(FormMess, "briefing", [] {
    QTest::sendKeyEvent(QTest::Release, formkit::WidgetOf(*FormMess), Qt::Key_Alt, QString(), Qt::NoModifier);
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 0);
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  player.On(formWelcome, "exit", [] { ScriptedPlayer::Key(formWelcome, Qt::Key_Escape); });
  PlayToTheEnd();
}

// Typed ahead: every modifier alone, then Space and the answer, all at once. A modifier that
// opened the riddle would have Space close it unsolved and the answer open it again.
TEST_F(ModifierKeysTest, ModifiersTypedAheadOnTheMapOpenNothing) {
  static bool handled = false;
  WalkToTheMap();
  player.On(FormMap, "modifiers, Space and the answer at once", [] {
    for (const Modifier& m : kModifiers) PostAlone(FormMap, m);
    PostAlone(FormMap, {"Caps Lock again", Qt::Key_CapsLock, {}});
    Post(FormMap, Qt::Key_Space, Qt::NoModifier, " ");
    Post(FormMap, AnswerOf(0), Qt::NoModifier, "a");
    PostMark(handled);
  });
  player.Then("map after the keys typed ahead", [] { return handled && ScriptedPlayer::OnlyVisible(FormMap); },
              [] { EXPECT_EQ(MapTesting::Board().CursorLevel(), 1); });
  LeaveFromTheMap();
  PlayToTheEnd();
}

// On the finale each modifier alone ends nothing; the next key, with Shift held, ends the game.
TEST_F(ModifierKeysTest, AModifierAloneOnTheFinaleEndsNothingAndTheNextKeyEndsTheGame) {
  WalkToTheMap();
  SolveAll(player);
  player.On(FormMap, "map, all solved", [] {
    EXPECT_TRUE(MapTesting::Board().AtFinale());
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  });
  player.On(formMain, "finale", [] {
    EXPECT_EQ(PuzzleLevel, FinaleLevel);
    for (const Modifier& m : kModifiers) {
      Alone(formMain, m);
      EXPECT_FALSE(formkit::Application::Instance().Terminated()) << m.name << " alone ended the game";
      EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formMain)) << m.name << " alone closed the finale";
    }
    ScriptedPlayer::Key(formMain, Qt::Key_A, Qt::ShiftModifier);
  });
  PlayToTheEnd();
}

// On the finale a key with Alt or a Windows key held ends nothing. Alt+F4 as a window manager
// carries it out goes back to the map, as any close request does; then Ctrl+Space, whose Ctrl
// does not matter, ends the game.
TEST_F(ModifierKeysTest, AKeyWithAltOrAWindowsKeyHeldOnTheFinaleEndsNothing) {
  WalkToTheMap();
  SolveAll(player);
  player.On(FormMap, "map, all solved", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
  player.On(formMain, "finale", [] {
    for (const Chord& chord : kDesktopChords) {
      Play(formMain, chord);
      EXPECT_FALSE(formkit::Application::Instance().Terminated()) << chord.name << " ended the game";
      EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formMain)) << chord.name << " closed the finale";
    }
    QTest::sendKeyEvent(QTest::Press, formkit::WidgetOf(*formMain), Qt::Key_Alt, QString(), Qt::AltModifier);
    formkit::WidgetOf(*formMain)->close();
  });
  player.On(FormMap, "map after Alt+F4", [] {
    QTest::sendKeyEvent(QTest::Release, formkit::WidgetOf(*FormMap), Qt::Key_Alt, QString(), Qt::NoModifier);
    EXPECT_TRUE(MapTesting::Board().AtFinale());
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  });
  player.On(formMain, "finale again", [] { Play(formMain, {"Ctrl+Space", {kCtrl}, Qt::Key_Space}); });
  PlayToTheEnd();
}

// Typed ahead from the map with the board cleared: Space opens the finale, and every modifier
// alone and Alt+F4 follow at once. The finale must still be there after them all.
TEST_F(ModifierKeysTest, ModifiersTypedAheadOnTheFinaleEndNothing) {
  static bool handled = false;
  WalkToTheMap();
  SolveAll(player);
  player.On(FormMap, "Space, the modifiers and Alt+F4 at once", [] {
    Post(FormMap, Qt::Key_Space, Qt::NoModifier, " ");
    for (const Modifier& m : kModifiers) PostAlone(FormMap, m);
    PostAlone(FormMap, {"Caps Lock again", Qt::Key_CapsLock, {}});
    QWidget* window = formkit::WidgetOf(*FormMap)->window();
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier));
    Post(FormMap, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier));
    PostMark(handled);
  });
  player.Then("finale after the keys typed ahead", [] { return handled && ScriptedPlayer::OnlyVisible(formMain); },
              [] {
                EXPECT_EQ(PuzzleLevel, FinaleLevel);
                ScriptedPlayer::Key(formMain, Qt::Key_Return);
              });
  PlayToTheEnd();
}
