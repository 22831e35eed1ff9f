// What a screen reader finds in the real windows: frames named by their captions and
// described in words, menu panels as push buttons whose Press runs the click's command,
// pictures that say what they show (the riddles line by line), and the announcements that
// tell of each change. Read through Qt's accessibility interfaces, as the platform's bridge
// reads them, while the game is played.
#include "game_fixture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <set>
#include <vector>

#include "game/catalogue.h"
#include "screens/briefing/tip_table.h"

namespace {

// What the map says after each riddle is solved, written out: the square's result, then the
// board's summary (the board's words square by square are pinned in tests/game). Riddle 11 is
// not followed by the map: the twelfth opens straight after it.
struct SaidOnTheMap {
  int level;
  const char* result;
  const char* summary;
};
constexpr SaidOnTheMap kSaidOnTheMap[] = {
    {0, "Square 1 solved: \"Po\".", "1 of 12 squares solved, 11 remain. The code reads: Po. Next: square 2, row 1, column 2."},
    {1, "Square 2 solved: \"w\".", "2 of 12 squares solved, 10 remain. The code reads: Pow. Next: square 3, row 1, column 3."},
    {2, "Square 3 solved: \"e\".", "3 of 12 squares solved, 9 remain. The code reads: Powe. Next: square 4, row 1, column 4."},
    {3, "Square 4 solved: \"r\".", "4 of 12 squares solved, 8 remain. The code reads: Power. Next: square 5, row 2, column 1."},
    {4, "Square 5 solved: blank.", "5 of 12 squares solved, 7 remain. The code reads: Power. Next: square 6, row 2, column 2."},
    {5, "Square 6 solved: \"i\".", "6 of 12 squares solved, 6 remain. The code reads: Power i. Next: square 7, row 2, column 3."},
    {6, "Square 7 solved: \"s\".", "7 of 12 squares solved, 5 remain. The code reads: Power is. Next: square 8, row 2, column 4."},
    {7, "Square 8 solved: blank.", "8 of 12 squares solved, 4 remain. The code reads: Power is. Next: square 9, row 3, column 1."},
    {8, "Square 9 solved: \"re\".", "9 of 12 squares solved, 3 remain. The code reads: Power is re. Next: square 10, row 3, column 2."},
    {9, "Square 10 solved: \"st\".", "10 of 12 squares solved, 2 remain. The code reads: Power is rest. Next: square 11, row 3, column 3."},
    {11, "Square 12 solved: \"ed\".", "12 of 12 squares solved, none remain. The code reads: Power is restored. Next: the finale."},
};
const SaidOnTheMap& SaidAfter(int level) {
  for (const SaidOnTheMap& heard : kSaidOnTheMap)
    if (heard.level == level) return heard;
  ADD_FAILURE() << "nothing written out for level " << level;
  return kSaidOnTheMap[0];
}

QAccessibleInterface* Accessible(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  EXPECT_NE(iface, nullptr);
  return iface;
}
QAccessibleInterface* Accessible(const formkit::Control& control) { return Accessible(formkit::WidgetOf(control)); }
QAccessibleInterface* Accessible(formkit::Form* form) { return Accessible(formkit::WidgetOf(*form)); }
QString Name(QAccessibleInterface* iface) { return iface->text(QAccessible::Name); }
QString Description(QAccessibleInterface* iface) { return iface->text(QAccessible::Description); }
std::string Text(QAccessibleInterface* iface) {
  QAccessibleTextInterface* text = iface->textInterface();
  EXPECT_NE(text, nullptr) << Name(iface).toStdString();
  return text ? text->text(0, text->characterCount()).toStdString() : std::string();
}

// The lines a reader gets by asking for the line at an offset, then at each next line's start.
std::vector<std::string> ReadLineByLine(QAccessibleInterface* iface) {
  QAccessibleTextInterface* text = iface->textInterface();
  std::vector<std::string> lines;
  int offset = 0, start = 0, end = 0;
  while (offset < text->characterCount() || lines.empty()) {
    QString line = text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, offset);
    EXPECT_EQ(line, text->text(start, end));
    if (line.endsWith(u'\n')) line.chop(1);
    lines.push_back(line.toStdString());
    if (end <= offset) break;
    offset = end;
  }
  return lines;
}

// The form's notification: a child with that role and no name of its own, whose one line of
// text (a child of its own, as a Braille display reads it) is the last message.
QAccessibleInterface* Notification(formkit::Form* form) {
  QAccessibleInterface* window = Accessible(form);
  for (int i = 0; i < window->childCount(); ++i)
    if (window->child(i)->role() == QAccessible::Notification) return window->child(i);
  return nullptr;
}
QString Message(QAccessibleInterface* notification) {
  EXPECT_EQ(Name(notification), "") << "a name repeated by the line would keep it off the display";
  EXPECT_EQ(notification->childCount(), 1);
  if (notification->childCount() != 1) return {};
  QAccessibleInterface* line = notification->child(0);
  EXPECT_EQ(line->role(), QAccessible::StaticText);
  EXPECT_FALSE(line->state().invisible) << "a screen reader reads only lines on show";
  return Name(line);
}

// What a screen reader would be told. Qt's bridge to the desktop's accessibility bus turns a
// notification's showing into the event screen readers speak; on the offscreen platform
// there is no bridge, so the showings themselves are recorded, with the name they carried.
std::vector<std::string> spoken;
class ShowingsHeard : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType()) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
      if (iface && iface->role() == QAccessible::Notification) spoken.push_back(Message(iface).toStdString());
    }
    return false;
  }
};
void Listen() {
  static ShowingsHeard heard;
  qApp->installEventFilter(&heard);
}
const std::vector<std::string>& Spoken() { return spoken; }
std::string LastSpoken() { return spoken.empty() ? "(nothing spoken)" : spoken.back(); }

void Press(const formkit::Panel& panel) {
  QAccessibleActionInterface* actions = Accessible(panel)->actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::pressAction());
}
// Runs after everything already queued, a Press included.
void AfterQueued(std::function<void()> then) { QMetaObject::invokeMethod(qApp, std::move(then), Qt::QueuedConnection); }
// A step that looks at what was announced: a form announces from the event loop, once it is
// on screen with the focus, so the step's checks run after what is queued.
std::function<void()> Heard(std::function<void()> step) {
  return [step] { AfterQueued(step); };
}

class AccessibilityTest : public GameTest {};

struct PanelCase {
  formkit::Form* form;
  const formkit::Panel* panel;
  const char* name;
};

}  // namespace

TEST_F(AccessibilityTest, EveryWindowIsAFrameNamedDarkOrmelAndDescribedInWords) {
  Listen();
  const struct {
    formkit::Form* form;
    std::vector<const char*> words;  // the screen it is and the keys that act on it
  } windows[] = {
      {formWelcome, {"Welcome", "Enter", "Continue", "Clear", "Escape", "Exit"}},
      {FormMess, {"Briefing", "Enter", "Continue", "T", "Tell me more", "Escape", "Close"}},
      {FormMap, {"Map", "twelve squares", "Any key but Escape", "click", "Escape"}},
  };
  for (const auto& w : windows) {
    QAccessibleInterface* window = Accessible(w.form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(Name(window), "Dark Ormel");
    for (const char* word : w.words) EXPECT_TRUE(Description(window).contains(word)) << word;
  }
  EXPECT_EQ(Accessible(formMain)->role(), QAccessible::Window);

  // The welcome window keeps its name while its caption shows key codes; each code is
  // announced instead. Tab is a key too.
  player.On(formWelcome, "A", [] { ScriptedPlayer::Key(formWelcome, Qt::Key_A); });
  player.On(formWelcome, "code 65, then Tab", [] {
    EXPECT_EQ(formWelcome->Caption(), "65");
    EXPECT_EQ(Name(Accessible(formWelcome)), "Dark Ormel");
    EXPECT_EQ(LastSpoken(), "Key code 65");
    ScriptedPlayer::Key(formWelcome, Qt::Key_Tab);
  });
  player.On(formWelcome, "code 9, then Esc", [] {
    EXPECT_EQ(Name(Accessible(formWelcome)), "Dark Ormel");
    EXPECT_EQ(LastSpoken(), "Key code 9");
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formWelcome)) << "Tab moved nothing";
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

TEST_F(AccessibilityTest, MenuPanelsArePushButtonsNamedByTheirCaptionsThatCanBePressed) {
  Listen();
  const PanelCase panels[] = {
      {formWelcome, &formWelcome->pan01, "Continue (Enter)"}, {formWelcome, &formWelcome->pan02, "Clear (C)"},
      {formWelcome, &formWelcome->pan03, "Exit (Esc)"},       {FormMess, &FormMess->pan01, "Continue (Enter)"},
      {FormMess, &FormMess->pan02, "Tell me more (T)"},      {FormMess, &FormMess->pan03, "Close (Esc)"},
  };
  for (const PanelCase& p : panels) {
    SCOPED_TRACE(p.name);
    QAccessibleInterface* button = Accessible(*p.panel);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(Name(button), p.name);
    EXPECT_EQ(button->parent()->object(), formkit::WidgetOf(*p.form));
    EXPECT_EQ(button->state().disabled, p.panel == &formWelcome->pan02) << "only Clear starts disabled";
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_EQ(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  }

  // Continue, pressed: not inside the caller's call (a screen reader's D-Bus request, which
  // would wait for the whole modal chain), but at the event loop's next turn.
  static bool pressReturned = false;
  player.On(formWelcome, "press Continue", [] {
    Press(formWelcome->pan01);
    pressReturned = true;
  });
  // Tell me more, pressed: the next tip, in the picture and in its words.
  player.On(FormMess, "press Tell me more", [] {
    EXPECT_TRUE(pressReturned) << "Press ran its command inside the request";
    EXPECT_EQ(TipNumber, 0);
    Press(FormMess->pan02);
  });
  player.Then("tip 1", [] { return TipNumber == 1; }, [] { Press(FormMess->pan03); });
  // Close, pressed: back on the welcome screen, where Clear is now enabled.
  player.On(formWelcome, "Clear enabled", [] {
    QAccessibleInterface* clear = Accessible(formWelcome->pan02);
    EXPECT_FALSE(clear->state().disabled);
    BoardResetPending = false;
    Press(formWelcome->pan02);
  });
  player.Then("Clear pressed", [] { return BoardResetPending; }, [] {
    EXPECT_TRUE(Accessible(formWelcome->pan02)->state().disabled);
    // A disabled Clear pressed does nothing, as a click on it does.
    BoardResetPending = false;
    Press(formWelcome->pan02);
    AfterQueued([] {
      EXPECT_FALSE(BoardResetPending) << "a disabled panel's Press ran its command";
      Press(formWelcome->pan03);  // Exit
    });
  });
  PlayToTheEnd();
  EXPECT_TRUE(formkit::Application::Instance().Terminated()) << "Exit's Press ended the game";
}

TEST_F(AccessibilityTest, WelcomeAndBriefingPicturesSayWhatTheyShow) {
  Listen();
  QAccessibleInterface* title = Accessible(formWelcome->imgMess);
  QAccessibleInterface* badge = Accessible(formWelcome->imgBadge);
  QAccessibleInterface* message = Accessible(FormMess->imgMess);
  for (QAccessibleInterface* picture : {title, badge, message}) EXPECT_EQ(picture->role(), QAccessible::Graphic);
  EXPECT_EQ(Name(title), "Title");
  EXPECT_EQ(Text(title), "Dark Ormel");
  EXPECT_EQ(Name(badge), "Maker's badge");
  EXPECT_EQ(ReadLineByLine(badge), (std::vector<std::string>{"Kivro", "2024"}));
  EXPECT_EQ(Name(message), "Robot's message");
  EXPECT_EQ(ReadLineByLine(message),
            (std::vector<std::string>{"Restore main power", "and colors.", "This area is on", "emergency power."}));

  // Each tip replaces the words and is announced; tip 2 draws three lines, tip 12 is tip 1.
  OpenTheBriefing();
  // The announcement comes once the briefing has the keyboard focus, which a window may get
  // after its first key: each tip's words are checked once it has been made.
  static std::size_t spokenBefore = 0;
  for (int tip = 1; tip <= TipCount + 1; ++tip) {
    const int shown = tip > TipCount ? 1 : tip;
    std::vector<std::string> drawn;
    for (std::string_view line : TipTable[shown])
      if (!line.empty()) drawn.emplace_back(line);
    player.On(FormMess, "T for tip " + std::to_string(tip), [shown, drawn] {
      spokenBefore = Spoken().size();
      ScriptedPlayer::Key(FormMess, Qt::Key_T);
      ASSERT_EQ(TipNumber, shown);
      QAccessibleInterface* message = Accessible(FormMess->imgMess);
      EXPECT_EQ(ReadLineByLine(message), drawn);
    });
    player.Then("tip " + std::to_string(tip) + " announced", [] { return Spoken().size() > spokenBefore; },
                Heard([shown, drawn] {
      EXPECT_EQ(Spoken().size(), spokenBefore + 1) << "one announcement per tip";
      const std::string tipWords = "Tip " + std::to_string(shown) + " of 11: " + drawn[0];
      EXPECT_EQ(LastSpoken().rfind(tipWords, 0), 0u) << LastSpoken();
      EXPECT_EQ(Message(Notification(FormMess)).toStdString(), LastSpoken());
    }));
  }
  LeaveFromTheBriefing();
  PlayToTheEnd();
}

// A whole game read through the accessibility interfaces: each riddle's seven lines, line by
// line; the board's words after every result; what is announced when.
TEST_F(AccessibilityTest, RiddlesReadLineByLineAndTheBoardsWordsFollowEveryResult) {
  Listen();
  QAccessibleInterface* board = Accessible(FormMap->imgMap);
  EXPECT_EQ(board->role(), QAccessible::Graphic);
  EXPECT_EQ(Name(board), "Board");
  EXPECT_EQ(Text(board),
            "0 of 12 squares solved, 12 remain. Next: square 1, row 1, column 1.\n"
            "Row 1: square 1 open, next; square 2 locked; square 3 locked; square 4 locked.\n"
            "Row 2: square 5 locked; square 6 locked; square 7 locked; square 8 locked.\n"
            "Row 3: square 9 locked; square 10 locked; square 11 locked; square 12 locked.");

  WalkToTheMap();
  // Each map step once the map is on show and its announcement made: it comes from the event
  // loop, after the map has the focus.
  player.Then("map", [] {
    return ScriptedPlayer::OnlyVisible(FormMap) && LastSpoken().rfind("0 of 12", 0) == 0;
  }, Heard([] {
    EXPECT_EQ(LastSpoken(), "0 of 12 squares solved, 12 remain. Next: square 1, row 1, column 1.");
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  }));
  // Level 0 once wrongly: nothing solved, and the map says so.
  player.On(formMain, "level 0, wrongly", [] {
    // The rules in full on the first riddle, with the picture the screen reader is put on.
    EXPECT_TRUE(Description(Accessible(formMain->imgMain)).startsWith("Seven lines in the picture"));
    EXPECT_EQ(Description(Accessible(formMain)), "");
    ScriptedPlayer::Key(formMain, Qt::Key_B);
  });
  // What had been announced when the map opened a riddle.
  static std::size_t spokenOnTheMap = 0;
  // The riddle's picture as the screen reader was given it, riddle by riddle.
  static std::set<QAccessible::Id> readingObjects;
  readingObjects.clear();
  player.Then("not solved", [] {
    return ScriptedPlayer::OnlyVisible(FormMap) && LastSpoken().rfind("Square 1 not solved", 0) == 0;
  }, Heard([] {
    EXPECT_EQ(LastSpoken(),
              "Square 1 not solved; it stays open. 0 of 12 squares solved, 12 remain. Next: square 1, row 1, "
              "column 1.");
    spokenOnTheMap = Spoken().size();
    ScriptedPlayer::Key(FormMap, Qt::Key_Space);
  }));
  for (int level = 0; level < RiddleCount; ++level) {
    // Each step once the riddle is on show with the focus (riddle 12 opens straight after
    // riddle 11).
    player.Then("riddle " + std::to_string(level), [level] {
      return ScriptedPlayer::OnlyVisible(formMain) && PuzzleLevel == level &&
             Accessible(formMain->imgMain)->state().focused;
    }, Heard([level] {
      const PuzzleText& lines = PuzzleLines(level);
      QAccessibleInterface* riddle = Accessible(formMain->imgMain);
      EXPECT_EQ(Name(riddle), "Riddle");
      // A read-only text the screen reader is put on, at its top line, while the keys stay
      // with the window.
      EXPECT_EQ(riddle->role(), QAccessible::Paragraph);
      EXPECT_TRUE(riddle->state().focusable && riddle->state().readOnly);
      EXPECT_TRUE(formkit::WidgetOf(*formMain)->hasFocus());
      EXPECT_EQ(riddle->textInterface()->cursorPosition(), 0);
      EXPECT_EQ(Text(riddle), formkit::Image::JoinLines(lines));
      // Counted in characters: one per Braille cell, not per UTF-8 byte.
      EXPECT_EQ(riddle->textInterface()->characterCount(),
                QString::fromStdString(formkit::Image::JoinLines(lines)).size());
      EXPECT_EQ(ReadLineByLine(riddle), std::vector<std::string>(lines.begin(), lines.end()));
      // The rules were told in full on the first showing; now a reminder.
      EXPECT_EQ(Description(riddle), "The top line names a sign of the zodiac; press the key of its first letter.");
      EXPECT_EQ(Description(Accessible(formMain)), "");
      // The screen reader speaks the top line from the picture: nothing is announced.
      EXPECT_EQ(Spoken().size(), spokenOnTheMap) << LastSpoken();
      // A new object for the screen reader at each riddle, riddle 12 included: one it still
      // had from the riddle before would be no news to it.
      EXPECT_TRUE(readingObjects.insert(QAccessible::uniqueId(riddle)).second) << "riddle " << level + 1;
      ScriptedPlayer::Key(formMain, GameTest::LetterKey(char(*AnswerKey(level))));
    }));
    if (level == 10) continue;  // level 10's answer opens level 11 straight away
    player.Then("map after " + std::to_string(level), [level] {
      return ScriptedPlayer::OnlyVisible(FormMap) && LastSpoken().rfind(SaidAfter(level).result, 0) == 0;
    }, Heard([level] {
      const SaidOnTheMap& heard = SaidAfter(level);
      EXPECT_EQ(LastSpoken(), std::string(heard.result) + " " + heard.summary);
      // The board's picture reads the summary, then a line a row.
      const std::string board = Text(Accessible(FormMap->imgMap));
      EXPECT_EQ(board.substr(0, board.find('\n')), heard.summary);
      EXPECT_EQ(std::count(board.begin(), board.end(), '\n'), 3) << board;
      spokenOnTheMap = Spoken().size();
      // Back from a riddle, the window is only named again: the news is the result.
      EXPECT_EQ(Description(Accessible(FormMap)),
                "Map. Any key but Escape or a modifier opens the next square's riddle; Escape goes back to "
                "the briefing.");
      if (level < RiddleCount - 1) ScriptedPlayer::Key(FormMap, Qt::Key_Space);
      else ScriptedPlayer::Click(formkit::WidgetOf(FormMap->imgMap), {50, 50});
    }));
  }
  player.Then("finale", [] {
    return ScriptedPlayer::OnlyVisible(formMain) && PuzzleLevel == FinaleLevel &&
           LastSpoken().rfind("Well done!", 0) == 0;
  }, Heard([] {
    QAccessibleInterface* finale = Accessible(formMain->imgMain);
    EXPECT_EQ(Name(finale), "Finale");
    // Read from its announcement: the picture is a picture again, and takes no focus.
    EXPECT_EQ(finale->role(), QAccessible::Graphic);
    EXPECT_FALSE(finale->state().focused);
    const PuzzleText& lines = PuzzleLines(FinaleLevel);
    EXPECT_EQ(ReadLineByLine(finale), std::vector<std::string>(lines.begin(), lines.end()));
    EXPECT_TRUE(Description(Accessible(formMain)).contains("Any key"));
    EXPECT_EQ(LastSpoken().rfind("Well done! Power and colors successfully restored.", 0), 0u) << LastSpoken();
    ScriptedPlayer::Key(formMain, Qt::Key_Escape);
  }));
  PlayToTheEnd();
}

// Lines at any offset, before and after, as a Braille display's line keys ask for them.
TEST_F(AccessibilityTest, RiddleLinesAreFoundFromAnyOffsetAndBeforeAndAfterEachOther) {
  WalkToTheMap();
  player.On(FormMap, "map", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Space); });
  player.On(formMain, "riddle", [] {
    QAccessibleTextInterface* text = Accessible(formMain->imgMain)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString all = text->text(0, text->characterCount());
    // Level 0: "⠁⠗⠊⠑⠎\nAries is the first\n..." — line 1 is 5 cells and its newline.
    const struct {
      int offset;
      const char* at;
      const char* before;
      const char* after;
    } rows[] = {
        {0, "⠁⠗⠊⠑⠎\n", "", "Aries is the first\n"},
        {3, "⠁⠗⠊⠑⠎\n", "", "Aries is the first\n"},
        {5, "⠁⠗⠊⠑⠎\n", "", "Aries is the first\n"},  // the newline belongs to its line
        {6, "Aries is the first\n", "⠁⠗⠊⠑⠎\n", "⠁⠗⠊⠑⠎ ⠊⠎ ⠞⠓⠑ ⠋⠊⠗⠎⠞\n"},
        {int(all.size()) - 1, "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠁", "Press key A\n", ""},
        {int(all.size()), "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠁", "Press key A\n", ""},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.offset);
      int start = -2, end = -2;
      EXPECT_EQ(text->textAtOffset(row.offset, QAccessible::LineBoundary, &start, &end), QString::fromUtf8(row.at));
      EXPECT_EQ(all.mid(start, end - start), QString::fromUtf8(row.at));
      EXPECT_EQ(text->textBeforeOffset(row.offset, QAccessible::LineBoundary, &start, &end), QString::fromUtf8(row.before));
      EXPECT_EQ(text->textAfterOffset(row.offset, QAccessible::LineBoundary, &start, &end), QString::fromUtf8(row.after));
      // Plain text: the run of (no) attributes at an offset holds that offset's character, as a
      // screen reader that speaks a line run by run needs (one of no length loses letters).
      EXPECT_EQ(text->attributes(row.offset, &start, &end), QString());
      EXPECT_LE(start, std::min(row.offset, int(all.size()) - 1));
      EXPECT_GT(end, std::min(row.offset, int(all.size()) - 1));
    }
    EXPECT_EQ(text->characterCount(), int(all.size()));
    // Braille cells are single characters: the top line has five.
    EXPECT_EQ(all.indexOf(u'\n'), 5);
    ScriptedPlayer::Key(formMain, Qt::Key_Escape);
  });
  LeaveFromTheMap();
  PlayToTheEnd();
}
