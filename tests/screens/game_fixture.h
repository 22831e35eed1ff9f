// Starts the real game in this test process: the four windows created in their fixed order
// on Qt's offscreen platform at 96 pixels per inch, exactly as the program starts.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "app/start_up.h"
#include "formkit/formkit.h"
#include "formkit/qt/qt_platform.h"
#include "formkit/qt/testing.h"
#include "screens/briefing/form_mess.h"
#include "screens/map/form_map.h"
#include "map_testing.h"
#include "screens/puzzle/form_main.h"
#include "screens/shared/shared_state.h"
#include "screens/welcome/form_welcome.h"
#include "scripted_player.h"

class GameTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The windows are process-wide, as in the program: one game per test process (CTest runs
    // every test on its own).
    static bool started = false;
    ASSERT_FALSE(started) << "run one window test per process, e.g. with --gtest_filter";
    started = true;
    platform_ = std::make_unique<formkit::QtPlatform>();
    application_ = std::make_unique<formkit::Application>(*platform_);
    formkit::KitTesting::SetPixelsPerInch(96);
    StartUp();
  }

  static Qt::Key LetterKey(char upper) { return static_cast<Qt::Key>(Qt::Key_A + (upper - 'A')); }

  static QRgb Rgb(formkit::ColorRef color) {
    const formkit::Rgb rgb = formkit::RgbOf(color);
    return qRgb(rgb.red, rgb.green, rgb.blue);
  }
  // A pixel of a picture in its own logical coordinates.
  static QRgb PixelAt(const QImage& bitmap, int x, int y) {
    const qreal ratio = bitmap.devicePixelRatio();
    return bitmap.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) | 0xFF000000;
  }
  // The window as it shows on screen, controls included, in logical pixels.
  static QImage WindowPicture(formkit::Form* form) {
    return formkit::WidgetOf(*form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A step that shows the puzzle window over the welcome window with a level label of the
  // test's choosing, as the map would, and shows the welcome window again once it closes.
  void ShowLevelFromTheWelcomeWindow(const std::string& label) {
    player.On(formWelcome, "show level " + label, [label] {
      formWelcome->Hide();
      formMain->lblLevel.SetCaption(label);
      formMain->lblSuccess.SetCaption("no");
      formMain->ShowModal();
      formWelcome->Show();
    });
  }

  // The way in a player takes, one key on each window: Return on the welcome window opens the
  // briefing, Return on the briefing opens the map. The step names say which key on which
  // window, so a failure reads where the walk stopped.
  void OpenTheBriefing() {
    player.On(formWelcome, "welcome: Return to the briefing",
              [] { ScriptedPlayer::Key(formWelcome, Qt::Key_Return); });
  }
  void WalkToTheMap() {
    OpenTheBriefing();
    player.On(FormMess, "briefing: Return to the map", [] { ScriptedPlayer::Key(FormMess, Qt::Key_Return); });
  }
  // The way back out with Escape, the last one on the welcome window ending the game.
  void ExitFromTheWelcomeWindow() {
    player.On(formWelcome, "welcome: Escape to exit", [] { ScriptedPlayer::Key(formWelcome, Qt::Key_Escape); });
  }
  void LeaveFromTheBriefing() {
    player.On(FormMess, "briefing: Escape to the welcome window",
              [] { ScriptedPlayer::Key(FormMess, Qt::Key_Escape); });
    ExitFromTheWelcomeWindow();
  }
  void LeaveFromTheMap() {
    player.On(FormMap, "map: Escape to the briefing", [] { ScriptedPlayer::Key(FormMap, Qt::Key_Escape); });
    LeaveFromTheBriefing();
  }

  // Plays the script to the end of the game; every step must have run.
  void PlayToTheEnd() {
    player.Play();
    EXPECT_TRUE(formkit::Application::Instance().Terminated()) << "the game is still running";
    ASSERT_TRUE(player.Finished()) << (player.Failure().empty()
                                           ? "the game ended before the step: " + player.NextStep() +
                                                 " (the step before it: " + player.LastDone() + ")"
                                           : player.Failure());
  }

  ScriptedPlayer player;

 private:
  // The game's program, as the entry makes it; kept to the end of the process, as the game's
  // windows are (the screens hold them in globals).
  std::unique_ptr<formkit::QtPlatform> platform_;
  std::unique_ptr<formkit::Application> application_;
};
