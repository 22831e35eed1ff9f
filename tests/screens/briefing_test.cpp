// The briefing window played through real key, mouse and pointer events at 96 pixels per
// inch: its colours and rectangles, the intro and the eleven tips pixel by pixel, and what
// the tip counter does on every key and click.
#include "game_fixture.h"
#include "picture_probes.h"
#include "reference_picture.h"

#include <array>
#include <climits>

#include "screens/briefing/tip_table.h"
#include "screens/shared/palette.h"

namespace {

using namespace probes;

using PanelMember = formkit::Panel TFormMess::*;

// The helpers work in the text area's own coordinates, 616 by 240 with the origin at its top left
// corner. In a picture of the whole window the same point lies 12 pixels further right and 12
// further down. They read the global FormMess, so the form must exist before they are called.
class BriefingTest : public GameTest {
 public:
  // Returns a reference, not a snapshot: a test that compares one tip with a later one has to take
  // copy() first, because the next tip is drawn into the same text area.
  static const QImage& TextPicture() { return formkit::KitTesting::Bitmap(FormMess->imgMess); }
  // The height of one line of the text area.
  static int LineHeight() { return FormMess->imgMess.Canvas().TextHeight("Restore main power"); }
  // Line k's band inside the frame: from y = 24 + k * h, one line high.
  static QRect Band(int k) {
    const int h = LineHeight();
    // The clip keeps the black frame out of the ink counts. For the fourth line, k = 3, it starts
    // to cut once h passes 53: with h = 54 the band would run to row 24 + 4 * 54 - 1 = 239, which
    // is the frame.
    return QRect(1, 24 + k * h, 614, h).intersected(QRect(1, 1, 614, 238));
  }
};

// The texts the briefing must draw, byte for byte, trailing spaces included: the intro, then
// the eleven tips.
using Text = std::array<const char*, 4>;
const Text kIntro = {"Restore main power", "and colors.", "This area is on", "emergency power."};
// Slot 0 is a filler, so the table can be indexed with TipNumber itself, where 0 stands for the
// intro. Its four pointers are null and no test draws it. Tips 2 and 9 end in an empty string,
// which leaves their fourth line blank.
const std::array<Text, 12> kTips = {{
    {},
    {"Clear the 12 squares", "one at a time.", "Decipher the code.", "Press the right key."},
    {"The correct key is", "the first letter", "on the top row.", ""},
    {"Top row is coded.", "I need your help.", "Decipher the code.", "Restore power."},
    {"I am 2CPU.", "I manage emergencies.", "Very important task!", "Ormel needs me."},
    {"I have limited", "capabilities.", "I am emergency bot.", "I can't crack code."},
    {"Emergency system:", "Intel 80286", "640 kB RAM", "5 MB HDD"},
    {"Monitor: VGA", "Graphics: CGI ", "640x480 pixels", "4 color mode"},
    {"Navigate with", "keyboard.", "ESC-key takes", "you back."},
    {"Sometimes", "the Any-key", "can help.", ""},
    {"You are human.", "Do human thinking.", "Crack the code.", "Help me out."},
    {"Ormel station", "needs power.", "Please restore", "main power."},
}};

// The text area as it must look with these four lines: a framed white picture, each line
// centred in "Courier New" at 32 points, black, the first 24 pixels down and the others one
// line height apart.
QImage ExpectedTextArea(const Text& lines) {
  // Nothing here reads FormMess or the program's own texts, and the line height comes from the
  // reference picture too. A wrong text, font or offset in the form therefore shows up as
  // differing pixels instead of being copied into the expectation.
  return ReferencePicture(616, 240, [&lines](Reference& picture) {
    // The box has to come first, since its white fill would cover any text drawn before it.
    picture.FramedBox(0, 0, 616, 240, Qt::white);
    const QFont font = FontOf("Courier New", 32);
    const int h = picture.CellHeight(font);
    for (int k = 0; k < 4; ++k) {
      const QString line = QString::fromUtf8(lines[k]);
      picture.Text(CentredIn(616, picture.TextWidth(font, line)), 24 + k * h, font, Qt::black, line);
    }
  });
}

// The three ways to ask for the next tip.
enum class Ask { T, ShiftT, Click };
void AskForNextTip(Ask ask) {
  switch (ask) {
    case Ask::T: ScriptedPlayer::Key(FormMess, Qt::Key_T); break;
    case Ask::ShiftT: ScriptedPlayer::Key(FormMess, Qt::Key_T, Qt::ShiftModifier); break;
    // The point is relative to the panel, not the window: with pan02 at (12, 336), {20, 20} is
    // (32, 356) in the window.
    case Ask::Click: ScriptedPlayer::Click(formkit::WidgetOf(FormMess->pan02), {20, 20}); break;
  }
}

}  // namespace

TEST_F(BriefingTest, WindowIsAquaWithAFramedWhiteTextAreaAndThreeWhitePanels) {
  // The steps handed to player run inside PlayToTheEnd, in the order they were added. That is why
  // the exit from the welcome window is queued after the step whose Escape leads back there.
  OpenTheBriefing();
  player.On(FormMess, "look", [] {
    const QRgb aqua = Rgb(Palette::ScreenBackground), white = Rgb(Palette::White);
    const QRgb black = Rgb(Palette::Black);
    EXPECT_EQ(FormMess->Color(), Palette::ScreenBackground);
    const QImage window = WindowPicture(FormMess);
    ASSERT_EQ(window.size(), QSize(640, 480));
    // Two points lie in the outer margin and three in the gaps at x = 320: row 258 between the
    // text area, which ends at 251, and the first panel at 264; row 330 between the first and
    // second panels; row 471 below the third, which ends at 467. Setting the top byte makes alpha
    // opaque, so only the colour is compared.
    for (QPoint at : {QPoint(5, 5), QPoint(634, 474), QPoint(320, 258), QPoint(320, 330), QPoint(320, 471)})
      EXPECT_EQ(window.pixel(at) | 0xFF000000, aqua) << at.x() << "," << at.y();

    const formkit::Image& area = FormMess->imgMess;
    EXPECT_EQ(QRect(area.Left(), area.Top(), area.Width(), area.Height()), QRect(12, 12, 616, 240));
    const QImage& text = TextPicture();
    // Dividing by the pixel ratio gives the size in logical pixels. These are ASSERTs because the
    // rectangles probed below make sense only on a picture of this size.
    ASSERT_EQ(text.width() / text.devicePixelRatio(), 616);
    ASSERT_EQ(text.height() / text.devicePixelRatio(), 240);
    // A one-pixel black frame on the outermost pixels, white just inside it.
    EXPECT_EQ(Find(text, QRect(0, 0, 616, 240), Black).count,
              Find(text, QRect(1, 1, 614, 238), Black).count + 2 * 616 + 2 * 238);
    // The count above puts the frame at 2 * 616 + 2 * 238 = 1708 pixels, with the corners counted
    // in the long sides. These strips are the first row or column inside each side; no ink there
    // means the frame is no thicker than one pixel.
    for (QRect inside :
         {QRect(1, 1, 614, 1), QRect(1, 238, 614, 1), QRect(1, 1, 1, 238), QRect(614, 1, 1, 238)})
      EXPECT_EQ(Find(text, inside, Ink).count, 0);
    // On screen at its place: aqua just outside it.
    EXPECT_EQ(window.pixel(12, 12) | 0xFF000000, black);
    // The last pixel of the area is at 12 + 616 - 1 = 627 and 12 + 240 - 1 = 251, so column 628
    // and row 252 below are the first ones outside it.
    EXPECT_EQ(window.pixel(627, 251) | 0xFF000000, black);
    EXPECT_EQ(window.pixel(13, 13) | 0xFF000000, white);
    EXPECT_EQ(window.pixel(11, 100) | 0xFF000000, aqua);
    EXPECT_EQ(window.pixel(628, 100) | 0xFF000000, aqua);
    EXPECT_EQ(window.pixel(300, 11) | 0xFF000000, aqua);
    EXPECT_EQ(window.pixel(300, 252) | 0xFF000000, aqua);

    // The tops follow from a gap of 12 and a height of 60: 12 + 240 + 12 = 264, then 72 more for
    // each panel, 336 and 408.
    const struct { PanelMember panel; int top; } panels[] = {
        {&TFormMess::pan01, 264}, {&TFormMess::pan02, 336}, {&TFormMess::pan03, 408}};
    for (const auto& c : panels)
      ExpectPanelAtRestExactlyAt(window, FormMess->*c.panel, QRect(12, c.top, 616, 60), aqua);
    ExpectCaptionDrawn(window, FormMess->pan01, "Continue (Enter)", Qt::black);
    ExpectCaptionDrawn(window, FormMess->pan02, "Tell me more (T)", Qt::black);
    ExpectCaptionDrawn(window, FormMess->pan03, "Close (Esc)", Qt::black);
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(BriefingTest, EachPanelTurnsPinkUnderThePointerAndWhiteWhenItLeavesTheOthersUnchanged) {
  OpenTheBriefing();
  player.Then("hover", [] { return OnScreen(FormMess); }, [] {
    const QRgb pink = Rgb(Palette::Pink), white = Rgb(Palette::White);
    const PanelMember panels[] = {&TFormMess::pan01, &TFormMess::pan02, &TFormMess::pan03};
    for (PanelMember hovered : panels) {
      const formkit::Panel& target = FormMess->*hovered;
      SCOPED_TRACE(target.Caption());
      PointerTo(FormMess, InsidePanel(target));
      // One picture serves all three panels, so the pink target and the two white ones are seen at
      // the same moment. The Color() value and the painted pixel are checked separately, as a
      // colour could change without being repainted.
      const QImage under = WindowPicture(FormMess);
      for (PanelMember other : panels) {
        const formkit::Panel& panel = FormMess->*other;
        const bool isTarget = other == hovered;
        EXPECT_EQ(panel.Color(), isTarget ? Palette::Pink : Palette::White) << panel.Caption();
        EXPECT_EQ(under.pixel(PanelFill(panel)) | 0xFF000000, isTarget ? pink : white) << panel.Caption();
      }
      // Each panel is left before the next is entered, so every hover starts with all three at
      // rest.
      PointerTo(FormMess, {4, 4});  // onto the bare window
      EXPECT_EQ(target.Color(), Palette::White);
      EXPECT_EQ(WindowPicture(FormMess).pixel(PanelFill(target)) | 0xFF000000, white);
    }
    // Hovering runs no command.
    EXPECT_EQ(TipNumber, 0);
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMess));
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(BriefingTest, IntroIsFourCentredLinesFromTheTopOfTheTextArea) {
  // These checks run before any step is played: the intro is already in the picture once the forms
  // exist. Only the comparison with the window further down needs the briefing on screen.
  ASSERT_EQ(TipNumber, 0);
  const QImage& text = TextPicture();
  const int h = LineHeight();
  // Nothing above the first line's cell at y = 24, nothing below the fourth.
  EXPECT_EQ(Find(text, QRect(1, 1, 614, 23), Ink).count, 0);
  // The height is chosen so that the strip ends on row 238, the last one inside the frame. With h
  // = 45 it starts at 204 and is 238 - 203 = 35 high, which covers rows 204 to 238.
  EXPECT_EQ(Find(text, QRect(1, 24 + 4 * h, 614, 238 - (23 + 4 * h)), Ink).count, 0);
  EXPECT_EQ(DifferingPixels(text, ExpectedTextArea(kIntro)), 0) << "the intro's exact lines, centred";
  // The exact comparison above already covers these pixels. The looser checks tell which line is
  // off and whether its ink, colour, place or width is the cause.
  for (int k = 0; k < LinesPerTip; ++k) {
    const std::string line(IntroLines[k]);
    SCOPED_TRACE(line);
    const Found ink = Find(text, Band(k), Ink);
    EXPECT_GT(ink.count, 100);
    EXPECT_GT(Find(text, Band(k), Black).count, 30) << "black letters";
    // Columns run from 0 to 615, so their middle is 307.5. The letters at either end need not fill
    // their cells, so the ink may sit a little off centre.
    EXPECT_NEAR(ink.MiddleX(), 307.5, 5) << "centred";
    const int width = FormMess->imgMess.Canvas().TextWidth(line);
    // Both end columns hold ink, hence the + 1. TextWidth also counts the blank edges of the outer
    // letters, so the ink may be narrower, but a lost or wrapped word would exceed the tolerance.
    EXPECT_NEAR(ink.right - ink.left + 1, width, 28) << "the whole line, in one band";
  }
  OpenTheBriefing();
  player.On(FormMess, "on screen", [&text] {
    const QImage window = WindowPicture(FormMess);
    int differ = 0;
    // Differences are added up and reported once, since a shifted picture could otherwise fail for
    // many of its 616 * 240 pixels.
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 616; ++x)
        differ += (window.pixel(x + 12, y + 12) | 0xFF000000) != PixelAt(text, x, y);
    EXPECT_EQ(differ, 0) << "the window shows the text area as drawn";
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

// T, Shift+T and the Tell me more panel take turns; two full rounds and one more tip.
TEST_F(BriefingTest, TipsRunOneToElevenThenStartOverEachDrawnOnAFreshPicture) {
  OpenTheBriefing();
  player.On(FormMess, "tips", [] {
    // Eleven tips against a cycle of four means that the second round asks for each tip in another
    // way than the first: tip 1 by T and then Shift+T, tip 2 by a click and then T.
    const Ask asks[] = {Ask::T, Ask::Click, Ask::T, Ask::ShiftT};
    const QImage intro = TextPicture().copy();
    // Indexed by tip number, so slot 0 stays empty.
    std::array<QImage, TipCount + 1> first;
    int press = 0;
    for (int round = 0; round < 2; ++round)
      for (std::int32_t tip = 1; tip <= TipCount; ++tip) {
        AskForNextTip(asks[press++ % 4]);
        ASSERT_EQ(TipNumber, tip) << "press " << press;
        const QImage& now = TextPicture();
        EXPECT_NE(now, intro) << "tip " << tip;
        if (round == 0) {
          first[tip] = now.copy();
          if (tip > 1) {
            EXPECT_NE(now, first[tip - 1]) << "tip " << tip;
          }
        } else {
          // Drawn after tip 11 (and the others), it is exactly as it was the first time.
          EXPECT_EQ(now, first[tip]) << "tip " << tip << " keeps a trace of the tip before it";
        }
      }
    // This is request 23, made while tip 11 of the second round is showing. The counter has to go
    // from 11 to 1 and skip 0, the intro's number.
    AskForNextTip(Ask::T);
    EXPECT_EQ(TipNumber, 1) << "the intro never comes back";
    EXPECT_EQ(TextPicture(), first[1]);
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMess));
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(BriefingTest, EachTipFillsItsLineBandsAndTwoAndNineLeaveTheFourthBandWhite) {
  OpenTheBriefing();
  player.On(FormMess, "tips", [] {
    const int h = LineHeight();
    for (std::int32_t tip = 1; tip <= TipCount; ++tip) {
      // The loop counts on the counter being 0 at the start, so that press number n shows tip n.
      ScriptedPlayer::Key(FormMess, Qt::Key_T);
      ASSERT_EQ(TipNumber, tip);
      SCOPED_TRACE("tip " + std::to_string(tip));
      const QImage& text = TextPicture();
      EXPECT_EQ(DifferingPixels(text, ExpectedTextArea(kTips[tip])), 0) << "the tip's exact lines, centred";
      const bool threeLines = tip == 2 || tip == 9;
      EXPECT_EQ(Find(text, QRect(1, 1, 614, 23), Ink).count, 0) << "first line's cell starts at y = 24";
      for (int k = 0; k < LinesPerTip; ++k) {
        const Found ink = Find(text, Band(k), Ink);
        if (k == 3 && threeLines) {
          EXPECT_EQ(ink.count, 0) << "the fourth line's place stays white";
        } else {
          // The limits are lower than the intro's because tips have shorter lines, down to the
          // eight characters of "5 MB HDD".
          EXPECT_GT(ink.count, 40) << "line " << k + 1;
          EXPECT_GT(Find(text, Band(k), Black).count, 10) << "line " << k + 1 << " in black";
          // Wider than the intro's 5 to leave room for a line that ends in a space, such as
          // "Graphics: CGI ": the space takes part in the centring but has no ink, which moves the
          // visible letters left by half a cell.
          EXPECT_NEAR(ink.MiddleX(), 307.5, 14) << "line " << k + 1 << " centred";
        }
      }
      EXPECT_EQ(Find(text, QRect(1, 24 + 4 * h, 614, 238 - (23 + 4 * h)), Ink).count, 0) << "no fifth line";
      // The frame is redrawn with every tip.
      EXPECT_EQ(Find(text, QRect(0, 0, 616, 240), Black).count,
                Find(text, QRect(1, 1, 614, 238), Black).count + 2 * 616 + 2 * 238);
    }
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(BriefingTest, TipOnShowSurvivesAVisitToTheWelcomeWindowAndTheNextTComesAfterIt) {
  // Filled by the first briefing step and read by the second, so it lives outside both and is
  // captured by reference. It stays alive until PlayToTheEnd returns.
  QImage tip5;
  OpenTheBriefing();
  player.On(FormMess, "five tips", [&tip5] {
    for (int i = 0; i < 5; ++i) ScriptedPlayer::Key(FormMess, Qt::Key_T);
    ASSERT_EQ(TipNumber, 5);
    tip5 = TextPicture().copy();
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  player.On(formWelcome, "welcome", [] {
    EXPECT_EQ(TipNumber, 5);
    ScriptedPlayer::Key(formWelcome, Qt::Key_Return);
  });
  player.On(FormMess, "back", [&tip5] {
    EXPECT_EQ(TipNumber, 5);
    EXPECT_EQ(TextPicture(), tip5);
    const QImage window = WindowPicture(FormMess);
    // QImage treats pictures of different formats as unequal, so the copy is converted before it
    // is compared with the window.
    EXPECT_EQ(window.copy(12, 12, 616, 240), tip5.convertToFormat(QImage::Format_RGB32)) << "and shows it";
    ScriptedPlayer::Key(FormMess, Qt::Key_T);
    EXPECT_EQ(TipNumber, 6);
    EXPECT_NE(TextPicture(), tip5);
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

// On the intro and on a tip alike.
TEST_F(BriefingTest, OtherKeysAndAClickOnTheTextAreaChangeNothing) {
  OpenTheBriefing();
  player.On(FormMess, "idle keys", [] {
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* name; } keys[] = {
        {Qt::Key_C, Qt::NoModifier, "C"},        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_Space, Qt::NoModifier, "Space"}, {Qt::Key_A, Qt::NoModifier, "A"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},   {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},       {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_0, Qt::NoModifier, "0"},         {Qt::Key_1, Qt::NoModifier, "1"},
        {Qt::Key_9, Qt::NoModifier, "9"},         {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_F1, Qt::NoModifier, "F1"},
    };
    // State 0 is the intro and state 1 the first tip, reached by one T. The state therefore
    // doubles as the expected tip number.
    for (int state = 0; state < 2; ++state) {
      if (state == 1) ScriptedPlayer::Key(FormMess, Qt::Key_T);
      const std::int32_t tip = TipNumber;
      ASSERT_EQ(tip, state);
      const QImage before = TextPicture().copy();
      for (const auto& c : keys) {
        ScriptedPlayer::Key(FormMess, c.key, c.modifiers);
        EXPECT_EQ(TipNumber, tip) << c.name;
        EXPECT_EQ(TextPicture(), before) << c.name;
        EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMess)) << c.name;
      }
      for (QPoint at : {QPoint(300, 100), QPoint(5, 5), QPoint(600, 230)}) {
        ScriptedPlayer::Click(formkit::WidgetOf(FormMess->imgMess), at);
        EXPECT_EQ(TipNumber, tip) << at.x() << "," << at.y();
        EXPECT_EQ(TextPicture(), before) << at.x() << "," << at.y();
        EXPECT_TRUE(ScriptedPlayer::OnlyVisible(FormMess));
      }
    }
    EXPECT_FALSE(BoardResetPending) << "C here is no Clear";
    // The welcome window's caption shows the code of the last key it received: 13 from opening the
    // briefing, or 67 after C in chain_test.cpp. A key that leaked through from here would have
    // replaced the 13.
    EXPECT_EQ(formWelcome->Caption(), "13") << "keys here are not the welcome window's";
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}
