// The kit's core on a platform that draws every screen itself, with no toolkit at all: which
// page is on top and what the window shows, the pointer's clicks and visits, keys typed ahead.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "formkit/formkit.h"

namespace formkit::test {
namespace {

using Trace = std::vector<std::string>;
constexpr ButtonEvent kLeft{};

class DrawnWindowTest : public ::testing::Test {
 protected:
  DrawnWindowTest() : application_(platform_) {}
  DrawnWindow& Window() { return platform_.Window(); }
  FakeSurface& Surface() { return platform_.surface; }
  void Click(double x, double y, ButtonEvent button = kLeft) {
    Window().PointerButton(true, button, x, y);
    Window().PointerButton(false, button, x, y);
  }
  static KeyPress Key(VirtualKey key, bool repeat = false) {
    return {.key = key, .physical = key, .autoRepeat = repeat, .shift = {}};
  }

  FakePlatform platform_;
  Application application_;
};

// A modal chain: each screen shown takes the window's title and size; closing one brings back
// the one below; with none left, the window goes once control is back in the loop.
TEST_F(DrawnWindowTest, ThePageOnTopTakesTheWindowAndTheOneBelowComesBack) {
  Form* first = nullptr;
  Form* second = nullptr;
  application_.CreateForm(first);
  application_.CreateForm(second);
  first->SetCaption("First");
  second->SetCaption("Second");
  first->SetBorderStyle(BorderStyle::Single);
  Trace seen;
  second->OnShow = [&] {
    platform_.loop.Post([&] {
      seen.push_back(Surface().title + " " + std::to_string(Surface().width));
      second->Close();
    });
  };
  first->Show();
  EXPECT_TRUE(Surface().shown);
  EXPECT_EQ(Surface().title, "First");
  first->Hide();
  second->ShowModal();
  EXPECT_FALSE(platform_.loop.Stalled()) << "the modal loop ran out of work before it was closed";
  EXPECT_EQ(seen, Trace{"Second 640"});
  EXPECT_EQ(Window().PageOnTop(), nullptr);
  first->Show();
  EXPECT_EQ(Surface().title, "First");
  first->Hide();
  platform_.loop.Settle();
  EXPECT_FALSE(Surface().shown) << "the window stayed with no page on it";
}

// The page is drawn as its background, then its pictures, then its panels over them, each
// part kept to its control's bounds; a disabled panel's caption is grey.
TEST_F(DrawnWindowTest, PicturesLieUnderPanelsAndEachPartKeepsToItsBounds) {
  Form* form = nullptr;
  application_.CreateForm(form);
  form->SetColor(0x80FFFF);
  Panel panel(*form, "Go");
  panel.SetBounds(10, 40, 100, 40);
  Image picture(*form);
  picture.SetBounds(0, 0, 200, 60);
  picture.Canvas().Brush().SetColor(0x0000FF);
  picture.Canvas().FillRect(0, 0, 200, 60);
  form->Show();
  PageDrawing page = Window().Compose();
  EXPECT_EQ(page.background, 0x80FFFFu);
  ASSERT_EQ(page.parts.size(), 2u);
  EXPECT_EQ(&page.parts[0].Steps(), &picture.Canvas().Steps()) << "the picture first, under the panel";
  EXPECT_EQ((std::vector<int>{page.parts[1].left, page.parts[1].top, page.parts[1].width, page.parts[1].height}),
            (std::vector<int>{10, 40, 100, 40}));
  const auto caption = [](const PagePart& part) {
    for (const DrawingStep& step : part.Steps())
      if (step.kind == DrawingStep::Kind::Text) return step;
    return DrawingStep{};
  };
  EXPECT_EQ(page.parts[1].bevel.lines, 2) << "the panel's bevel, drawn by the platform in device pixels";
  const DrawingStep enabled = caption(page.parts[1]);
  EXPECT_EQ(enabled.text, "Go");
  EXPECT_EQ(enabled.x1, 2 + (96 - 20) / 2) << "centred within the bevel";
  panel.SetEnabled(false);
  page = Window().Compose();
  EXPECT_NE(caption(page.parts[1]).ink, enabled.ink) << "a disabled caption reads as the enabled one";
  // The pointer finds the panel over the picture too.
  panel.SetEnabled(true);
  Trace clicks;
  panel.OnClick = [&] { clicks.push_back("panel"); };
  picture.OnClick = [&] { clicks.push_back("picture"); };
  Window().PointerButton(true, kLeft, 50, 50);
  Window().PointerButton(false, kLeft, 50, 50);
  EXPECT_EQ(clicks, Trace{"panel"});
}

// Where a panel falls at each display ratio, as the Linux build's toolkit puts it: edges on its
// whole logical pixels (at 1.5, layout 193 is logical 128.67, so 129, drawn from device 193.5,
// so 194), the bevel its two logical pixels at the ratio, the ring's box the logical size at
// the ratio rounded (331.5 high: 332, its last row clipped by the part), the colour inside it.
// The figures at 1.5 are those of the Linux build's welcome screen at Xft.dpi 144.
struct PanelOnGridCase {
  const char* what;
  double ratio;
  int left, top, width, height;                 // the panel's bounds, layout pixels
  int partLeft, partTop, partWidth, partHeight;  // the part's, layout pixels
  int lines, ringWidth, ringHeight;             // device pixels
  int fillRight, fillBottom;                    // where the colour ends, layout pixels of the part
};

std::ostream& operator<<(std::ostream& out, const PanelOnGridCase& c) { return out << c.what; }

class PanelOnGridTest : public DrawnWindowTest, public ::testing::WithParamInterface<PanelOnGridCase> {};

TEST_P(PanelOnGridTest, EdgesAndBevelFallWhereTheToolkitsLogicalPixelsPutThem) {
  const PanelOnGridCase& c = GetParam();
  platform_.ratio = c.ratio;
  Form* form = nullptr;
  application_.CreateForm(form);
  Panel panel(*form, "");
  panel.SetBounds(c.left, c.top, c.width, c.height);
  form->Show();
  const PageDrawing page = Window().Compose();
  ASSERT_EQ(page.parts.size(), 1u);
  const PagePart& part = page.parts[0];
  EXPECT_EQ((std::vector<int>{part.left, part.top, part.width, part.height}),
            (std::vector<int>{c.partLeft, c.partTop, c.partWidth, c.partHeight}));
  EXPECT_EQ((std::vector<int>{part.bevel.lines, part.bevel.width, part.bevel.height}),
            (std::vector<int>{c.lines, c.ringWidth, c.ringHeight}));
  ASSERT_FALSE(part.Steps().empty());
  const DrawingStep& fill = part.Steps().front();
  ASSERT_EQ(fill.kind, DrawingStep::Kind::Fill);
  EXPECT_EQ((std::vector<int>{fill.x1, fill.y1, fill.x2, fill.y2}),
            (std::vector<int>{c.lines / page.pictureFactor, c.lines / page.pictureFactor, c.fillRight, c.fillBottom}))
      << "the colour fills exactly what the ring leaves";
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, PanelOnGridTest,
    ::testing::Values(
        PanelOnGridCase{"ratio 1: layout pixels are the toolkit's", 1.0, 12, 129, 616, 221, 12, 129, 616, 221,
                        2, 616, 221, 614, 219},
        PanelOnGridCase{"ratio 2: whole device blocks", 2.0, 12, 129, 616, 221, 12, 129, 616, 221, 4, 1232, 442,
                        614, 219},
        PanelOnGridCase{"ratio 1.5: the welcome screen's second panel", 1.5, 18, 193, 924, 332, 18, 194, 924, 331,
                        3, 924, 332, 921, 329},
        PanelOnGridCase{"ratio 1.5: the same panel from the edge the toolkit draws from", 1.5, 18, 194, 924, 331,
                        18, 194, 924, 331, 3, 924, 332, 921, 329},
        PanelOnGridCase{"ratio 1.5: edges already on the grid", 1.5, 18, 30, 924, 231, 18, 30, 924, 231, 3, 924,
                        231, 921, 228}),
    [](const ::testing::TestParamInfo<PanelOnGridCase>& info) { return "case" + std::to_string(info.index); });

// A bevel at two device pixels to the layout pixel steps its corners by device pixels, as Qt's
// Fusion style draws a raised panel: light to the last column but one on the first row, the shade
// taking the corner on the diagonal; its lines cover the whole ring and nothing inside it.
TEST(RaisedBevel, CornersStepByDevicePixels) {
  constexpr int w = 12, h = 10;
  std::vector<std::string> rows(h, std::string(w, '.'));
  ForEachBevelLine(RaisedBevel{.lines = 4, .width = w, .height = h}, [&](int x, int y, int width, int height, ColorRef colour) {
    for (int row = y; row < y + height; ++row)
      for (int column = x; column < x + width; ++column) rows[row][column] = colour == 0xFFFFFF ? 'L' : 'S';
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"LLLLLLLLLLLS", "LLLLLLLLLLSS", "LLLLLLLLLSSS", "LLLLLLLLSSSS",
                                            "LLLL....SSSS", "LLLL....SSSS", "LLLSSSSSSSSS", "LLSSSSSSSSSS",
                                            "LSSSSSSSSSSS", "SSSSSSSSSSSS"}));
}

// A click is a press and a release on the same control on the same showing: a press on a screen
// put away and shown again, or released beside the control, clicks nothing; a right click
// clicks nothing; the bare area takes its own clicks.
TEST_F(DrawnWindowTest, AClickIsAPressAndAReleaseOnOneControlOnOneShowing) {
  Form* form = nullptr;
  application_.CreateForm(form);
  Panel panel(*form, "P");
  panel.SetBounds(10, 10, 100, 40);
  Image image(*form);
  image.SetBounds(10, 100, 100, 60);
  Trace clicks;
  panel.OnClick = [&] { clicks.push_back("panel"); };
  image.OnClick = [&] { clicks.push_back("image"); };
  form->OnClick = [&] { clicks.push_back("form"); };
  form->Show();
  Click(40, 30);
  Click(40, 130);
  Click(300, 300);
  EXPECT_EQ(clicks, (Trace{"panel", "image", "form"}));
  clicks.clear();
  Click(40, 30, {.left = false});
  Window().PointerButton(true, kLeft, 40, 130);
  Window().PointerButton(false, kLeft, 40, 200);
  Window().PointerButton(true, kLeft, 40, 30);
  form->Hide();
  form->Show();
  Window().PointerButton(false, kLeft, 40, 30);
  EXPECT_EQ(clicks, Trace{}) << "a right click, a release beside the picture, or a press on the last showing";
  panel.SetEnabled(false);
  Click(40, 30);
  EXPECT_EQ(clicks, Trace{}) << "a disabled panel took a click";
}

// The second press of a double-click on a panel that put its screen away does not click the
// screen that came up under the pointer.
TEST_F(DrawnWindowTest, ADoubleClicksSecondPressClicksNothingOnTheNextScreen) {
  Form* first = nullptr;
  Form* second = nullptr;
  application_.CreateForm(first);
  application_.CreateForm(second);
  Panel closer(*first, "Close");
  closer.SetBounds(0, 0, 200, 100);
  Panel under(*second, "Under");
  under.SetBounds(0, 0, 200, 100);
  Trace clicks;
  closer.OnClick = [&] {
    clicks.push_back("close");
    first->Hide();
    second->Show();
  };
  under.OnClick = [&] { clicks.push_back("under"); };
  first->Show();
  Click(50, 50);
  Click(50, 50, {.left = true, .secondOfDouble = true});
  EXPECT_EQ(clicks, Trace{"close"});
  Click(50, 50);
  EXPECT_EQ(clicks, (Trace{"close", "under"})) << "a plain click after it must count";
}

// The pointer's visits: over an enabled panel it enters (the hand pointer shows), off it it
// leaves, and a page put away under it is left; a disabled panel hears nothing.
TEST_F(DrawnWindowTest, APanelHearsThePointerComeAndGo) {
  Form* form = nullptr;
  application_.CreateForm(form);
  Panel panel(*form, "P");
  panel.SetBounds(10, 10, 100, 40);
  panel.SetCursor(Cursor::HandPoint);
  Trace visits;
  panel.OnMouseEnter = [&] { visits.push_back("enter"); };
  panel.OnMouseLeave = [&] { visits.push_back("leave"); };
  form->Show();
  Window().PointerMoved(20, 20);
  EXPECT_EQ(Surface().cursor, Cursor::HandPoint);
  Window().PointerMoved(25, 20);
  Window().PointerMoved(300, 300);
  EXPECT_EQ(Surface().cursor, Cursor::Default);
  Window().PointerMoved(20, 20);
  form->Hide();
  EXPECT_EQ(visits, (Trace{"enter", "leave", "enter", "leave"}));
  visits.clear();
  form->Show();
  panel.SetEnabled(false);
  Window().PointerMoved(21, 20);
  EXPECT_EQ(visits, (Trace{"enter", "leave"})) << "shown under the pointer it is entered; disabled, left";
}

// Keys typed while no screen is up wait for the next one; a held key's repeats never act on
// the screen its first press brought up.
TEST_F(DrawnWindowTest, KeysTypedAheadWaitForTheNextScreenAndRepeatsDoNot) {
  Form* first = nullptr;
  Form* second = nullptr;
  application_.CreateForm(first);
  application_.CreateForm(second);
  Trace keys;
  first->OnKeyDown = [&](VirtualKey& key, ShiftState) {
    keys.push_back("first " + std::to_string(key));
    first->Hide();
    second->Show();
  };
  second->OnKeyDown = [&](VirtualKey& key, ShiftState) { keys.push_back("second " + std::to_string(key)); };
  first->Show();
  Window().KeyDown(Key(13));
  Window().KeyDown(Key(13, true));
  Window().KeyDown(Key(13, true));
  Window().KeyUp(Key(13));
  second->Hide();
  Window().KeyDown(Key('A'));
  EXPECT_EQ(keys, Trace{"first 13"});
  second->Show();
  platform_.loop.Settle();
  EXPECT_EQ(keys, (Trace{"first 13", "second 65"}));
}

// The screen reader's view follows the page on top: its name, description and pictures; an
// announcement is told once the page is on screen with the focus.
TEST_F(DrawnWindowTest, TheScreenReadersViewFollowsThePageOnTop) {
  Form* form = nullptr;
  application_.CreateForm(form);
  form->SetCaption("Game");
  form->SetAccessibleDescription("Welcome screen.");
  Image picture(*form);
  picture.SetAccessibleName("Title");
  picture.SetAccessibleText("Dark\nOrmel");
  form->Announce("Hello");
  form->Show();
  platform_.loop.Settle();
  EXPECT_EQ(Surface().name, "Game");
  EXPECT_EQ(Surface().description, "Welcome screen.");
  ASSERT_EQ(Surface().pictures.size(), 1u);
  EXPECT_EQ(Surface().pictures[0].name, "Title");
  EXPECT_EQ(Surface().pictures[0].text, "Dark\nOrmel");
  EXPECT_EQ(Surface().announced, Trace{"Hello"});
  picture.SetAccessibleText("Dark");
  EXPECT_EQ(Surface().pictures[0].text, "Dark");
}

}  // namespace
}  // namespace formkit::test
