// The kit's core on its own, with no toolkit: modal showing and termination, and the canvas's
// display list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "formkit/formkit.h"

namespace formkit::test {
namespace {

using Trace = std::vector<std::string>;

class KitCoreTest : public ::testing::Test {
 protected:
  KitCoreTest() : application_(platform_) {}
  // Runs the work from the loop once the code now running has returned to it.
  void Later(std::function<void()> work) { platform_.loop.Post(std::move(work)); }
  // Three screens made as the game makes its own; the first is the main one.
  void MakeThree() {
    application_.CreateForm(a);
    application_.CreateForm(b);
    application_.CreateForm(c);
  }

  Form* a = nullptr;
  Form* b = nullptr;
  Form* c = nullptr;

  FakePlatform platform_;
  Application application_;
};

// Three screens shown modally one over the other: each ShowModal returns only once its own
// screen is closed, innermost first, and the screen below is on top again in between.
TEST_F(KitCoreTest, ModalScreensReturnInnermostFirst) {
  MakeThree();
  Trace trace;
  a->OnShow = [&] {
    Later([&] {
      b->ShowModal();
      trace.push_back(std::string("b returned, on top: ") + (Form::OnTop() == a ? "a" : "?"));
      a->Close();
    });
  };
  b->OnShow = [&] {
    Later([&] {
      c->ShowModal();
      trace.push_back(std::string("c returned, on top: ") + (Form::OnTop() == b ? "b" : "?"));
      b->Close();
    });
  };
  c->OnShow = [&] { Later([&] { c->Close(); }); };
  application_.Run();
  EXPECT_FALSE(platform_.loop.Stalled()) << "a loop ran out of work before its screen was closed";
  EXPECT_EQ(trace, (Trace{"c returned, on top: b", "b returned, on top: a"}));
  EXPECT_TRUE(application_.Terminated()) << "closing the main screen did not end the game";
}

// Terminate from the innermost of three modal screens ends every loop, innermost first, and
// then the main loop; a screen shown modally afterwards returns at once.
TEST_F(KitCoreTest, TerminateEndsEveryLoopInnermostFirst) {
  MakeThree();
  Trace trace;
  a->OnShow = [&] {
    Later([&] {
      b->ShowModal();
      trace.push_back("b returned");
    });
  };
  b->OnShow = [&] {
    Later([&] {
      c->ShowModal();
      trace.push_back("c returned");
    });
  };
  c->OnShow = [&] { Later([&] { application_.Terminate(); }); };
  application_.Run();
  trace.push_back("main loop returned");
  EXPECT_FALSE(platform_.loop.Stalled()) << "a loop waited on after the end";
  EXPECT_EQ(trace, (Trace{"c returned", "b returned", "main loop returned"}));
  EXPECT_EQ(b->ShowModal(), 0);
  EXPECT_FALSE(b->IsShown()) << "a screen came up after the end";
}

// The display list holds the picture from its last whole cover on: what a cover hides is
// dropped, a clear brush fills nothing, and texts are measured by the platform's engine.
TEST_F(KitCoreTest, TheDisplayListKeepsThePictureFromItsLastWholeCover) {
  Form form;
  Image image(form);
  image.SetBounds(0, 0, 40, 30);
  DrawingCanvas& canvas = image.Canvas();
  using Kind = DrawingStep::Kind;
  const auto kinds = [&] {
    std::vector<Kind> list;
    for (const DrawingStep& step : canvas.Steps()) list.push_back(step.kind);
    return list;
  };
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::White}) << "a new picture is white";
  canvas.Line(0, 0, 10, 10);
  canvas.Brush().SetStyle(BrushStyle::Clear);
  canvas.FillRect(0, 0, 40, 30);
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::White, Kind::Line})) << "a clear brush filled something";
  const std::uint64_t covers = canvas.Covers();
  canvas.Brush().SetColor(0x0000FF);
  canvas.Rectangle(0, 0, 40, 30);
  EXPECT_EQ(kinds(), std::vector<Kind>{Kind::Rectangle}) << "what the cover hides was kept";
  EXPECT_EQ(canvas.Covers(), covers + 1);
  canvas.Brush().SetColor(0x00FF00);
  canvas.FillRect(0, 0, 39, 30);
  EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Rectangle, Kind::Fill})) << "a fill short of the edge covered all";
  canvas.Font().SetSize(20);
  EXPECT_EQ(canvas.TextWidth("abc"), 60) << "not the platform's measure (10 a letter at 10 points)";
  EXPECT_EQ(canvas.TextHeight("abc"), 40);
  canvas.Brush().SetStyle(BrushStyle::Clear);
  canvas.TextOut(3, 4, "abc");
  const DrawingStep& text = canvas.Steps().back();
  EXPECT_EQ(text.kind, Kind::Text);
  EXPECT_FALSE(text.solid);
  EXPECT_EQ(text.font.points, 20);
  EXPECT_EQ(text.font.pixelsPerInch, 96);
}

}  // namespace
}  // namespace formkit::test
