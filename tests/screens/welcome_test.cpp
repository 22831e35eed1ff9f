// The welcome window played through real key, mouse and pointer events at 96 pixels per
// inch: its colours and rectangles, the title and the badge pixel by pixel, the key codes in
// its caption, Clear and Continue.
#include "game_fixture.h"
#include "picture_probes.h"
#include "reference_picture.h"

#include <climits>
#include <set>

#include "screens/shared/palette.h"

namespace {

using namespace probes;

using PanelMember = formkit::Panel TformWelcome::*;

class WelcomeTest : public GameTest {
 public:
  static const QImage& TitlePicture() { return formkit::KitTesting::Bitmap(formWelcome->imgMess); }
  static const QImage& BadgePicture() { return formkit::KitTesting::Bitmap(formWelcome->imgBadge); }
};


void ExpectOnlyWelcomeUnchangedAfterKey(const char* what) {
  EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formWelcome)) << what;
  EXPECT_FALSE(formWelcome->pan02.Enabled()) << what;
  EXPECT_FALSE(BoardResetPending) << what;
  EXPECT_EQ(TipNumber, 0) << what;
}

}  // namespace

TEST_F(WelcomeTest, WindowIsAquaWithWhitePanelsInTheirRectangles) {
  player.On(formWelcome, "look", [] {
    const QRgb aqua = Rgb(Palette::ScreenBackground);
    EXPECT_EQ(aqua, qRgb(128, 255, 255));
    EXPECT_EQ(formWelcome->Color(), Palette::ScreenBackground);
    const QImage window = WindowPicture(formWelcome);
    ASSERT_EQ(window.size(), QSize(640, 480));
    // Margins, and the gap between badge and title.
    for (QPoint at : {QPoint(5, 5), QPoint(634, 474), QPoint(123, 60), QPoint(320, 240), QPoint(320, 357)})
      EXPECT_EQ(window.pixel(at) | 0xFF000000, aqua) << at.x() << "," << at.y();

    const struct { PanelMember panel; int top; } panels[] = {
        {&TformWelcome::pan01, 129}, {&TformWelcome::pan02, 246}, {&TformWelcome::pan03, 363}};
    for (const auto& c : panels)
      ExpectPanelAtRestExactlyAt(window, formWelcome->*c.panel, QRect(12, c.top, 616, 105), aqua);
    // Black captions; Clear, disabled at start, greyed in the window's disabled text colour.
    const QColor grey = formkit::WidgetOf(*formWelcome)->palette().color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_TRUE(grey != Qt::black && qGray(grey.rgb()) > 60) << "a disabled caption reads greyed";
    ExpectCaptionDrawn(window, formWelcome->pan01, "Continue (Enter)", Qt::black);
    ExpectCaptionDrawn(window, formWelcome->pan02, "Clear (C)", grey);
    ExpectCaptionDrawn(window, formWelcome->pan03, "Exit (Esc)", Qt::black);
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

// Clear is disabled at start: it hears nothing of the pointer, as a disabled control does
// not, and stays white with its grey caption readable.
TEST_F(WelcomeTest, EachEnabledPanelTurnsPinkUnderThePointerAndWhiteWhenItLeaves) {
  player.Then("hover", [] { return OnScreen(formWelcome); }, [] {
    const QRgb pink = Rgb(Palette::Pink), white = Rgb(Palette::White);
    EXPECT_EQ(pink, qRgb(255, 128, 255));
    ASSERT_FALSE(formWelcome->pan02.Enabled());
    const PanelMember panels[] = {&TformWelcome::pan01, &TformWelcome::pan02, &TformWelcome::pan03};
    for (PanelMember hovered : panels) {
      const formkit::Panel& target = formWelcome->*hovered;
      SCOPED_TRACE(target.Caption());
      PointerTo(formWelcome, InsidePanel(target));
      for (PanelMember other : panels) {
        const formkit::Panel& panel = formWelcome->*other;
        const bool under = other == hovered && panel.Enabled();
        EXPECT_EQ(panel.Color(), under ? Palette::Pink : Palette::White) << panel.Caption();
        EXPECT_EQ(WindowPixel(formWelcome, PanelFill(panel)), under ? pink : white) << panel.Caption();
      }
      PointerTo(formWelcome, {4, 4});  // onto the bare window
      EXPECT_EQ(target.Color(), Palette::White);
      EXPECT_EQ(WindowPixel(formWelcome, PanelFill(target)), white);
    }
    // Straight from one panel onto the next: the first one is left.
    PointerTo(formWelcome, InsidePanel(formWelcome->pan01));
    PointerTo(formWelcome, InsidePanel(formWelcome->pan02));
    EXPECT_EQ(formWelcome->pan01.Color(), Palette::White);
    EXPECT_EQ(formWelcome->pan02.Color(), Palette::White);
    EXPECT_FALSE(formWelcome->pan02.Enabled()) << "hovering enables nothing";
    EXPECT_FALSE(BoardResetPending) << "hovering runs no command";
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

TEST_F(WelcomeTest, TitleIsDarkOrmelCentredInBlackInsideAFramedWhiteImage) {
  const QImage& title = TitlePicture();
  const formkit::Image& image = formWelcome->imgMess;
  EXPECT_EQ(QRect(image.Left(), image.Top(), image.Width(), image.Height()), QRect(129, 12, 499, 105));
  ASSERT_EQ(title.width() / title.devicePixelRatio(), 499);
  ASSERT_EQ(title.height() / title.devicePixelRatio(), 105);
  // The frame: every outermost pixel black, the pixels just inside it white.
  EXPECT_EQ(Find(title, QRect(0, 0, 499, 105), Black).count,
            Find(title, QRect(1, 1, 497, 103), Black).count + 2 * 499 + 2 * 103);
  EXPECT_EQ(Find(title, QRect(1, 1, 497, 1), Ink).count, 0);
  EXPECT_EQ(Find(title, QRect(1, 103, 497, 1), Ink).count, 0);
  EXPECT_EQ(Find(title, QRect(1, 1, 1, 103), Ink).count, 0);
  EXPECT_EQ(Find(title, QRect(497, 1, 1, 103), Ink).count, 0);

  // Exactly "Dark Ormel" in "Courier New" at 32 points, black, centred, its cell 24 pixels down.
  const QImage expected = ReferencePicture(499, 105, [](Reference& picture) {
    picture.FramedBox(0, 0, 499, 105, Qt::white);
    const QFont font = FontOf("Courier New", 32);
    picture.Text(CentredIn(499, picture.TextWidth(font, "Dark Ormel")), 24, font, Qt::black, "Dark Ormel");
  });
  EXPECT_EQ(DifferingPixels(title, expected), 0);
  const int h = formWelcome->imgMess.Canvas().TextHeight("Dark Ormel");
  const int w = formWelcome->imgMess.Canvas().TextWidth("Dark Ormel");
  const Found text = Find(title, QRect(1, 1, 497, 103), Ink);
  ASSERT_GT(text.count, 300);
  // The text cell starts at y = 24: no ink above it, none below the cell.
  EXPECT_GE(text.top, 24);
  EXPECT_LT(text.top, 24 + h / 3);
  EXPECT_LT(text.bottom, 24 + h);
  // Centred: the ink sits in the middle and spans about the measured width.
  EXPECT_NEAR(text.MiddleX(), 249, 4);
  EXPECT_NEAR(text.right - text.left + 1, w, w / 8);
  // Black letters: solid black strokes, and only greys at their edges.
  EXPECT_GT(Find(title, QRect(1, 1, 497, 103), Black).count, 150);
  EXPECT_EQ(Find(title, QRect(0, 0, 499, 105), Coloured).count, 0);
  // A 32-point face: about 43 pixels from the top of the cell to its bottom at 96 ppi.
  EXPECT_NEAR(h, 48, 8);

  player.On(formWelcome, "on screen", [&title] {
    // The window shows the picture as drawn, at its place.
    const QImage window = WindowPicture(formWelcome);
    for (QPoint at : {QPoint(0, 0), QPoint(498, 104), QPoint(1, 1), QPoint(249, 50), QPoint(100, 40)})
      EXPECT_EQ(window.pixel(at + QPoint(129, 12)) | 0xFF000000, PixelAt(title, at.x(), at.y()))
          << at.x() << "," << at.y();
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

TEST_F(WelcomeTest, BadgeIsAFramedSquareWithTwoLinesBarsAndItsTwoWords) {
  const QImage& badge = BadgePicture();
  const formkit::Image& image = formWelcome->imgBadge;
  EXPECT_EQ(QRect(image.Left(), image.Top(), image.Width(), image.Height()), QRect(12, 12, 105, 105));
  ASSERT_EQ(badge.width() / badge.devicePixelRatio(), 105);
  ASSERT_EQ(badge.height() / badge.devicePixelRatio(), 105);
  const QRgb black = Rgb(Palette::Black), white = Rgb(Palette::White);

  // Frame on the outermost pixels, and the two lines across the whole width.
  for (int i = 0; i < 105; ++i) {
    EXPECT_EQ(PixelAt(badge, i, 0), black) << "top " << i;
    EXPECT_EQ(PixelAt(badge, i, 104), black) << "bottom " << i;
    EXPECT_EQ(PixelAt(badge, 0, i), black) << "left " << i;
    EXPECT_EQ(PixelAt(badge, 104, i), black) << "right " << i;
    EXPECT_EQ(PixelAt(badge, i, 35), black) << "upper line " << i;
    EXPECT_EQ(PixelAt(badge, i, 70), black) << "lower line " << i;
  }
  EXPECT_EQ(Find(badge, QRect(1, 34, 103, 1), Black).count + Find(badge, QRect(1, 36, 103, 1), Black).count,
            35 + 15)
      << "the lines are one pixel thick: next to them only the bars are black";

  // The middle band: a bar column is black from y = 35 to the lower line, every other
  // column is white there.
  std::set<int> bars;
  for (int x = 2; x <= 70; x += 2) bars.insert(x);
  for (int x = 102; x >= 74; x -= 2) bars.insert(x);
  ASSERT_EQ(bars.size(), 35u + 15u);
  for (int x = 1; x <= 103; ++x) {
    const QRgb expected = bars.count(x) ? black : white;
    int wrong = 0;
    for (int y = 36; y <= 69; ++y) wrong += PixelAt(badge, x, y) != expected;
    EXPECT_EQ(wrong, 0) << "column " << x << (bars.count(x) ? " is a bar" : " has no bar");
  }

  // "Kivro" in the top band and "2024" in the bottom one, black, centred.
  const struct { const char* word; int top, bottom; } words[] = {{"Kivro", 1, 34}, {"2024", 71, 103}};
  for (const auto& c : words) {
    SCOPED_TRACE(c.word);
    const Found ink = Find(badge, QRect(1, c.top, 103, c.bottom - c.top + 1), Ink);
    EXPECT_GT(ink.count, 60);
    EXPECT_GT(Find(badge, QRect(1, c.top, 103, c.bottom - c.top + 1), Black).count, 20);
    EXPECT_NEAR(ink.MiddleX(), 52, 4);
    EXPECT_GT(ink.right - ink.left, 40) << "a word, not a mark";
  }

  player.On(formWelcome, "on screen", [&badge] {
    const QImage window = WindowPicture(formWelcome);
    for (QPoint at : {QPoint(0, 0), QPoint(104, 104), QPoint(1, 1), QPoint(2, 50), QPoint(72, 50),
                      QPoint(74, 50)})
      EXPECT_EQ(window.pixel(at + QPoint(12, 12)) | 0xFF000000, PixelAt(badge, at.x(), at.y()))
          << at.x() << "," << at.y();
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

TEST_F(WelcomeTest, AnyKeyPutsItsCodeInTheCaptionAndDoesNothingElse) {
  player.On(formWelcome, "keys", [] {
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* caption; } cases[] = {
        {Qt::Key_A, Qt::NoModifier, "65"},    {Qt::Key_A, Qt::ShiftModifier, "65"},
        {Qt::Key_Z, Qt::NoModifier, "90"},    {Qt::Key_T, Qt::NoModifier, "84"},
        {Qt::Key_5, Qt::NoModifier, "53"},    {Qt::Key_Space, Qt::NoModifier, "32"},
        {Qt::Key_Left, Qt::NoModifier, "37"}, {Qt::Key_Tab, Qt::NoModifier, "9"},
        {Qt::Key_F1, Qt::NoModifier, "112"},   {Qt::Key_Shift, Qt::ShiftModifier, "16"},
        {Qt::Key_CapsLock, Qt::NoModifier, "20"}, {Qt::Key_Control, Qt::ControlModifier, "17"},
    };
    for (const auto& c : cases) {
      ScriptedPlayer::Key(formWelcome, c.key, c.modifiers);
      EXPECT_EQ(formWelcome->Caption(), c.caption);
      ExpectOnlyWelcomeUnchangedAfterKey(c.caption);
    }
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}

TEST_F(WelcomeTest, EnterShows13ThenOpensTheBriefingAndThe13IsStillThereOnReturn) {
  OpenTheBriefing();
  player.On(FormMess, "briefing", [] {
    EXPECT_EQ(formWelcome->Caption(), "13");
    EXPECT_EQ(FormMess->Caption(), "Dark Ormel");
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  player.On(formWelcome, "back", [] {
    EXPECT_EQ(formWelcome->Caption(), "13");
    EXPECT_EQ(formkit::WidgetOf(*formWelcome)->windowTitle(), "13");
    ScriptedPlayer::Key(formWelcome, Qt::Key_Enter);  // the keypad's Enter is Enter too
  });
  player.On(FormMess, "briefing again", [] {
    EXPECT_EQ(formWelcome->Caption(), "13");
    ScriptedPlayer::Key(FormMess, Qt::Key_Escape);
  });
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

// Each round goes to the map, which consumes the request, and back: Clear is enabled again
// and the next C, with whatever modifier, asks for a fresh board once more.
TEST_F(WelcomeTest, CWithAnyModifierRequestsAFreshBoardAndDisablesClearEvenWhenAlreadyDisabled) {
  player.On(formWelcome, "C at start", [] {
    ASSERT_FALSE(formWelcome->pan02.Enabled());
    ASSERT_FALSE(BoardResetPending) << "the map's creation consumed the start-up request";
    ScriptedPlayer::Key(formWelcome, Qt::Key_C);
    EXPECT_TRUE(BoardResetPending);
    EXPECT_FALSE(formWelcome->pan02.Enabled());
    EXPECT_EQ(formWelcome->Caption(), "67");
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formWelcome));
  });
  const struct { Qt::KeyboardModifiers modifiers; const char* name; bool byClick; } rounds[] = {
      {Qt::ShiftModifier, "Shift+C", false}, {Qt::ControlModifier, "Ctrl+C", true},
      {Qt::NoModifier, "C", false}};
  for (const auto& r : rounds) {
    player.On(formWelcome, std::string("continue before ") + r.name, [r] {
      // Continue by key and by its panel alike.
      if (r.byClick) {
        ScriptedPlayer::Click(formkit::WidgetOf(formWelcome->pan01), {20, 20});
      } else {
        ScriptedPlayer::Key(formWelcome, Qt::Key_Return);
      }
    });
    player.On(FormMess, "briefing", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Return); });
    player.On(FormMap, "map", [] {
      EXPECT_FALSE(BoardResetPending);
      ScriptedPlayer::Key(FormMap, Qt::Key_Escape);
    });
    player.On(FormMess, "briefing back", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Escape); });
    player.On(formWelcome, r.name, [r] {
      EXPECT_TRUE(formWelcome->pan02.Enabled()) << "Continue returned";
      EXPECT_FALSE(BoardResetPending);
      ScriptedPlayer::Key(formWelcome, Qt::Key_C, r.modifiers);
      EXPECT_TRUE(BoardResetPending) << r.name;
      EXPECT_FALSE(formWelcome->pan02.Enabled()) << r.name;
      EXPECT_EQ(formWelcome->Caption(), "67") << r.name;
    });
  }
  ExitFromTheWelcomeWindow();
  PlayToTheEnd();
}

TEST_F(WelcomeTest, ClickOnDisabledClearDoesNothingAndOnEnabledClearClears) {
  player.On(formWelcome, "disabled", [] {
    ASSERT_FALSE(formWelcome->pan02.Enabled());
    ASSERT_FALSE(BoardResetPending);
    ScriptedPlayer::Click(formkit::WidgetOf(formWelcome->pan02), {20, 20});
    EXPECT_FALSE(BoardResetPending);
    EXPECT_FALSE(formWelcome->pan02.Enabled());
    EXPECT_EQ(formWelcome->Caption(), "Dark Ormel");
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formWelcome));
    ScriptedPlayer::Key(formWelcome, Qt::Key_Return);
  });
  player.On(FormMess, "briefing", [] { ScriptedPlayer::Click(formkit::WidgetOf(FormMess->pan03), {20, 20}); });
  player.On(formWelcome, "enabled", [] {
    ASSERT_TRUE(formWelcome->pan02.Enabled());
    ASSERT_FALSE(BoardResetPending);
    ScriptedPlayer::Click(formkit::WidgetOf(formWelcome->pan02), {20, 20});
    EXPECT_TRUE(BoardResetPending);
    EXPECT_FALSE(formWelcome->pan02.Enabled());
    EXPECT_EQ(formWelcome->Caption(), "13") << "a click is no key";
    EXPECT_TRUE(ScriptedPlayer::OnlyVisible(formWelcome));
    ScriptedPlayer::Key(formWelcome, Qt::Key_Escape);
  });
  PlayToTheEnd();
}
