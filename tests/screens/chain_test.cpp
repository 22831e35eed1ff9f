// The chain of screens driven through real key, mouse and close events: every way forward,
// every way back, and every way the game ends.
#include "game_fixture.h"

#include "game/catalogue.h"

namespace {
// AnswerKey's result is dereferenced directly, so level must be that of a riddle, 0 to RiddleCount
// - 1. The loops that call this stay in that range.
char AnswerLetter(std::int32_t level) { return static_cast<char>(*AnswerKey(level)); }
}  // namespace

TEST_F(GameTest, StartUpShowsOnlyTheWelcomeWindowWithEverythingBehindItReady) {
  // Escape on the welcome window ends the game, so this single step is the whole script.
  player.On(formWelcome, "welcome first", [] {
    EXPECT_EQ(formWelcome->Caption(), "Dark Ormel");
    EXPECT_FALSE(formWelcome->pan02.Enabled());
    EXPECT_EQ(TipNumber, 0);
    EXPECT_TRUE(MapTesting::Board().HoldsInvariant());
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 0);
    EXPECT_FALSE(BoardResetPending) << "the map's creation consumed the first reset request";
    // The casts give the braced list one element type, without which the loop could not deduce it
    // from four different form classes.
    for (formkit::Form* form : {static_cast<formkit::Form*>(formWelcome), static_cast<formkit::Form*>(FormMess),
                                static_cast<formkit::Form*>(FormMap), static_cast<formkit::Form*>(formMain)}) {
      EXPECT_EQ(form->Caption(), "Dark Ormel");
      EXPECT_EQ(form->Width(), 640);
      EXPECT_EQ(form->Height(), 480);
    }
    EXPECT_EQ(QCoreApplication::applicationName(), "Ormel2024");
    EXPECT_EQ(formkit::WidgetOf(*formWelcome)->windowTitle(), "Dark Ormel");
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

TEST_F(GameTest, AWholeGameFromTheWelcomeWindowToTheFinale) {
  // The puzzle steps append to this while the script runs, so it can be compared only after
  // PlayToTheEnd has returned.
  std::vector<std::int32_t> levelsShown;
  OpenTheBriefing();
  // The keypad's Enter opens the map as Return does.
  player.On(FormMess, "briefing: Enter to the map", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Enter); });
  // The loop only queues steps; they run after it has ended, which is why level is captured by
  // value. Each riddle adds a map step and a puzzle step, and a right letter leads back to the map
  // for the next round. Even levels are answered with the plain letter and odd ones with Shift
  // held.
  for (std::int32_t level = 0; level < RiddleCount; ++level) {
    // Solving level 10 opens level 11 at once, without a request from the map.
    if (level != 11)
      player.On(FormMap, "map before " + std::to_string(level), [] {
        EXPECT_TRUE(MapTesting::Board().HoldsInvariant());
        ScriptedPlayer::Key(FormMap, Qt::Key_Space);
      });
    player.On(formMain, "puzzle " + std::to_string(level), [&levelsShown, level] {
      levelsShown.push_back(PuzzleLevel);
      EXPECT_EQ(PuzzleLevel, level);
      // Shift does not matter: it is pressed first, as a key of its own, then the letter.
      ScriptedPlayer::Key(formMain, LetterKey(AnswerLetter(level)),
                          level % 2 ? Qt::ShiftModifier : Qt::NoModifier);
    });
  }
  player.On(FormMap, "map all cleared", [] {
    EXPECT_TRUE(MapTesting::Board().AtFinale());
    ScriptedPlayer::Click(formkit::WidgetOf(FormMap->imgMap), {300, 200});
  });
  // Escape on the finale ends the game, so no step follows this one. Closing the finale's window
  // instead leads back to the map, as a later test shows.
  player.On(formMain, "finale", [&levelsShown] {
    levelsShown.push_back(PuzzleLevel);
    ScriptedPlayer::Key(formMain, Qt::Key_Escape);
  });
  PlayToTheEnd();
  // Twelve riddles, 0 to 11, and then the finale, whose level is 13; 12 is never shown. Level 11
  // is in the list although no map step asked for it.
  EXPECT_EQ(levelsShown, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
  // The stack unwound through every waiting step: the welcome screen enabled Clear again.
  EXPECT_TRUE(formWelcome->pan02.Enabled());
  EXPECT_EQ(formkit::Session::Current().ModalDepth(), 0);
}

TEST_F(GameTest, WrongKeysEscapeAndClosingAPuzzleChangeNothing) {
  WalkToTheMap();
  // B is an arbitrary choice: the map opens the current puzzle on Space, Return and A as well.
  // Inside the riddle the same key counts as an answer, and a wrong one at level 0, which A
  // solves.
  player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_B); });
  // The label reads "no" as soon as a riddle opens and changes only when it is solved. A wrong
  // key, Escape and a title-bar close all leave the cursor on level 0.
  player.On(formMain, "wrong key", [] {
    EXPECT_EQ(formMain->lblSuccess.Caption(), "no");
    ScriptedPlayer::Key(formMain, Qt::Key_B);
  });
  player.On(FormMap, "map after wrong key", [] {
    EXPECT_EQ(formMain->lblSuccess.Caption(), "no");
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 0);
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  });
  // The riddle has to be opened again here because the wrong key closed it. Clicks on the picture
  // and on the margin are tried before Escape, while the window is still up.
  player.On(formMain, "escape", [] {
    // A click on a riddle does nothing: the window stays.
    ScriptedPlayer::Click(formkit::WidgetOf(formMain->imgMain), {50, 50});
    ScriptedPlayer::Click(formkit::WidgetOf(*formMain), {3, 3});
    EXPECT_TRUE(formkit::WidgetOf(*formMain)->isVisible());
    ScriptedPlayer::Key(formMain, Qt::Key_Escape);
  });
  player.On(FormMap, "map after escape", [] {
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 0);
    ScriptedPlayer::Click(formkit::WidgetOf(*FormMap), {3, 3});  // the margin opens nothing
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMap));
    ScriptedPlayer::Click(formkit::WidgetOf(FormMap->imgMap), {10, 10});
  });
  player.On(formMain, "title-bar close", [] { formkit::WidgetOf(*formMain)->close(); });
  player.On(FormMap, "map after close", [] {
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 0);
    // Open is also the state of this square on a fresh board, so three visits without the answer
    // have left no mark on it.
    EXPECT_EQ(MapTesting::Board().Square(0, 0), Open);
    formkit::WidgetOf(*FormMap)->close();
  });
  player.On(FormMess, "briefing after closing the map", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Escape); });
  player.On(formWelcome, "welcome again", [] {
    EXPECT_TRUE(formWelcome->pan02.Enabled());
    // Leaving by the title bar retraces the same path as Escape, from the map to the briefing and
    // on to the welcome window, where it ends the game.
    formkit::WidgetOf(*formWelcome)->close();  // closing the main window ends the game
  });
  PlayToTheEnd();
}

TEST_F(GameTest, ClosingTheFinaleGoesBackToTheMapAndTheNextRequestOpensItAgain) {
  WalkToTheMap();
  for (std::int32_t level = 0; level < RiddleCount; ++level) {
    // No map step for level 11, which opens straight from level 10. A step queued for it would
    // wait for a map that does not come.
    if (level != 11) player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
    player.On(formMain, "puzzle", [level] { ScriptedPlayer::Key(formMain, LetterKey(AnswerLetter(level))); });
  }
  player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Return); });
  player.On(formMain, "finale closed", [] {
    EXPECT_EQ(PuzzleLevel, FinaleLevel);
    // The hand cursor fits the finale, where a click does something, unlike on a riddle.
    EXPECT_EQ(formkit::WidgetOf(*formMain)->cursor().shape(), Qt::PointingHandCursor);
    formkit::WidgetOf(*formMain)->close();
  });
  player.On(FormMap, "map after the finale", [] {
    EXPECT_TRUE(MapTesting::Board().AtFinale());
    ScriptedPlayer::Key(FormMap, Qt::Key_A);
  });
  // The finale opens a second time from a board that is still solved. A click on its picture ends
  // the game, so the script stops here.
  player.On(formMain, "finale clicked", [] {
    EXPECT_EQ(PuzzleLevel, FinaleLevel);
    ScriptedPlayer::Click(formkit::WidgetOf(formMain->imgMain), {100, 100});
  });
  PlayToTheEnd();
}

// Shift, Caps Lock, Ctrl, AltGr and the other modifiers come as keys of their own before the
// letter: on a riddle they neither judge nor close it, and the letter after them solves it.
// (On the map and the finale a modifier alone does nothing: modifier_keys_test.cpp.)
TEST_F(GameTest, AModifierBeforeTheAnswerLeavesTheRiddleOpenAndTheLetterSolvesIt) {
  // With held set, the modifier stays down while the letter is typed and is let go afterwards.
  // With held empty, it is pressed and released first, and the letter comes without any modifier.
  struct Row {
    const char* name;
    Qt::Key modifier;
    Qt::KeyboardModifiers held;  // empty for a key that locks or is let go before the letter
  };
  // The steps keep references to these rows and run long after the loop that queued them, so the
  // table must outlive the loop.
  static const Row rows[] = {
      {"Shift+letter", Qt::Key_Shift, Qt::ShiftModifier},
      {"Caps Lock, then the letter", Qt::Key_CapsLock, {}},
      {"Ctrl+letter", Qt::Key_Control, Qt::ControlModifier},
      {"AltGr+letter", Qt::Key_AltGr, Qt::GroupSwitchModifier},
      {"Alt+letter", Qt::Key_Alt, Qt::AltModifier},
      {"Windows key+letter", Qt::Key_Meta, Qt::MetaModifier},
      {"Num Lock, then the letter", Qt::Key_NumLock, {}},
      {"Scroll Lock, then the letter", Qt::Key_ScrollLock, {}},
      {"Menu key, then the letter", Qt::Key_Menu, {}},
  };
  WalkToTheMap();
  // Each row solves one riddle, so the nine rows use levels 0 to 8. An eleventh row would reach
  // level 10, whose answer opens level 11 directly, and the map step queued after it would not
  // match.
  std::int32_t level = 0;
  for (const Row& row : rows) {
    player.On(FormMap, std::string("map before ") + row.name, [level] {
      EXPECT_EQ(MapTesting::Board().CursorLevel(), level);
      ScriptedPlayer::Key(FormMap, Qt::Key_Space);
    });
    player.On(formMain, row.name, [level, &row] {
      QWidget* riddle = formkit::WidgetOf(*formMain);
      // The modifier goes out as a key event of its own, so the two checks below see the riddle
      // after that key alone and before any letter.
      QTest::sendKeyEvent(QTest::Press, riddle, row.modifier, QString(), row.held);
      if (!row.held) QTest::sendKeyEvent(QTest::Release, riddle, row.modifier, QString(), {});
      EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formMain)) << row.name << " alone closed the riddle";
      EXPECT_EQ(formMain->lblSuccess.Caption(), "no") << row.name;
      QTest::keyClick(riddle, LetterKey(AnswerLetter(level)), row.held);
      // A held modifier is released only after the letter, when the riddle has already been
      // answered. The next map step checks that the level went up by exactly one.
      if (row.held) QTest::sendKeyEvent(QTest::Release, riddle, row.modifier, QString(), {});
    });
    player.On(FormMap, std::string("map after ") + row.name, [level, &row] {
      EXPECT_EQ(MapTesting::Board().CursorLevel(), level + 1) << row.name << " and the letter did not solve the riddle";
      ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
    });
    // Going out to the briefing and back brings the map up anew for the next row. After the last
    // row it leaves the map on screen, which is where LeaveFromTheMap starts.
    player.On(FormMess, "briefing again", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Return); });
    ++level;
  }
  LeaveFromTheMap();
  PlayToTheEnd();
}

TEST_F(GameTest, BackPathKeepsBoardAndTipAndClearStartsAfresh) {
  // The briefing is opened with a click on purpose here: a key would put its code in the caption,
  // and the clear step expects the caption to be untouched.
  player.On(formWelcome, "welcome", [] { ScriptedPlayer::Click(formkit::WidgetOf(formWelcome->pan01), {20, 20}); });
  player.On(FormMess, "briefing", [] {
    ScriptedPlayer::Key(FormMess, Qt::Key_T);
    ScriptedPlayer::Click(formkit::WidgetOf(FormMess->pan02), {20, 20});
    ScriptedPlayer::Key(FormMess, Qt::Key_T, Qt::ShiftModifier);
    EXPECT_EQ(TipNumber, 3);
    ScriptedPlayer::Key(FormMess, Qt::Key_C);  // does nothing here
    ScriptedPlayer::Click(formkit::WidgetOf(FormMess->pan01), {20, 20});
  });
  player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
  // A is the answer to level 0, so the board has one solved square that has to survive the way
  // back and then vanish after Clear.
  player.On(formMain, "level 0", [] { ScriptedPlayer::Key(formMain, Qt::Key_A); });
  player.On(FormMap, "map solved one", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Escape); });
  player.On(FormMess, "briefing back", [] {
    EXPECT_EQ(TipNumber, 3);
    ScriptedPlayer::Key(FormMess, Qt::Key_Return);
  });
  player.On(FormMap, "map kept", [] {
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 1);
    ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
  });
  player.On(FormMess, "briefing closes", [] { ScriptedPlayer::Click(formkit::WidgetOf(FormMess->pan03), {20, 20}); });
  player.On(formWelcome, "clear", [] {
    EXPECT_EQ(formWelcome->Caption(), "Dark Ormel") << "a click is not a key: the caption stays";
    EXPECT_TRUE(formWelcome->pan02.Enabled());
    // Clear raises BoardResetPending and disables its own panel. The flag is down again when the
    // map next appears, with the cursor back on level 0, so the reset is carried out on the way
    // there. The caption shows 67, the code of the C key, even with Ctrl held.
    ScriptedPlayer::Key(formWelcome, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(BoardResetPending);
    EXPECT_FALSE(formWelcome->pan02.Enabled());
    EXPECT_EQ(formWelcome->Caption(), "67");
    ScriptedPlayer::Key(formWelcome, Qt::Key_Return);
  });
  player.On(FormMess, "briefing", [] {
    EXPECT_EQ(TipNumber, 3) << "Clear leaves the tips alone";
    ScriptedPlayer::Key(FormMess, Qt::Key_Return);
  });
  player.On(FormMap, "fresh map", [] {
    EXPECT_EQ(MapTesting::Board().CursorLevel(), 0);
    EXPECT_EQ(MapTesting::Board().Square(0, 0), Open);
    EXPECT_FALSE(BoardResetPending);
    ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
  });
  player.On(FormMess, "briefing", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Escape); });
  player.On(formWelcome, "exit", [] { ScriptedPlayer::Click(formkit::WidgetOf(formWelcome->pan03), {20, 20}); });
  PlayToTheEnd();
}
