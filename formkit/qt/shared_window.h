// The one native window all forms live in: each form's window is a page of it, so a form shown
// after another takes its place, its keyboard focus and its title bar, instead of opening
// where the desktop chooses, and no key typed in between goes astray.
#pragma once

#include <QTimer>
#include <QWidget>
#include <vector>

namespace formkit {

class SharedWindow : public QWidget {
 public:
  // The Qt back end's, which owns it: made with the back end, gone with it, after every form.
  static SharedWindow& Instance();
  static bool Exists();
  SharedWindow();
  ~SharedWindow() override;

  // Takes a form's window in as a page, hidden, with the frame it asks the desktop for;
  // Release lets it go again.
  void Adopt(QWidget* page, Qt::WindowFlags frame);
  void Release(QWidget* page);
  // A page was shown: it goes on top and takes the title, size, frame and keyboard focus;
  // the native window shows if it is not showing yet.
  void PageShown(QWidget* page);
  // A page was hidden: the page below takes over. With none left, the native window goes too,
  // but only once control is back in the event loop, so that a form hiding itself to show the
  // next one leaves the same native window on screen for it.
  void PageHidden();
  // A page's caption or frame changed.
  void PageChanged(QWidget* page, Qt::WindowFlags frame);
  // The page on top: the form the player sees, or none.
  QWidget* Current() const;
  std::vector<QWidget*> Pages() const;
  // The page put away last by the program (not the desktop minimising the window): the one a
  // player most often goes straight back to (the map under a riddle, the riddle closed on the
  // map), so it keeps its pictures' pixels.
  QWidget* LastHidden() const { return lastHidden_; }
  void SetLastHidden(QWidget* page) { lastHidden_ = page; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Page {
    QWidget* widget;
    Qt::WindowFlags frame;
  };

  Page* Find(const QWidget* page);
  void TakeOver(const Page& page);
  // Undoes a maximised or full-screen state, whoever asked for it.
  void KeepNormalState();
  void AllowSizedState();
  void StateChanged();
  void AskForNormalState();
  void RedrawTitleBar();
  void HandOverAgainSoon();
  void HandOverAgain();
  void HideWhenEmpty();

  std::vector<Page> pages_;
  QWidget* lastHidden_ = nullptr;
  bool sized_ = false;           // the compositor has the window maximised or full-screen
  bool normalStateDue_ = false;  // and the window is yet to ask to be put back
  QTimer handOverAgain_;         // the last drawing's pixels, handed over once more
};

}  // namespace formkit
