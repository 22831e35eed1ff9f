// The least a Qt 6 Widgets program can be, to hold Dark Ormel's figures against: a fixed
// 640 x 480 window titled "Reference", painted white. To mirror the map and a puzzle, any key
// on it opens a second 640 x 480 window painted pink on top, and Escape there closes it again.
// Q on the first window ends the program.
//
// Built a second time with ORMEL_TEXT_FLOOR as the text floor (bench-text-floor), titled "Text
// floor": the same window also draws one line of text in "Courier New" at 32 points, two
// Braille cells in it, as every picture of the game draws its text.
//
// Built a third time with ORMEL_SWAP_FLOOR as the swap floor (bench-swap-floor), titled "Swap
// floor": the windows take turns as the game's screens do. The first hides as the second
// shows, and shows again when Escape hides the second, so every key unmaps one window and
// maps and paints the other, where the plain reference only maps or unmaps the second.
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

#if defined(ORMEL_TEXT_FLOOR)
const QString kTitle = QStringLiteral("Text floor");
#elif defined(ORMEL_SWAP_FLOOR)
const QString kTitle = QStringLiteral("Swap floor");
#else
const QString kTitle = QStringLiteral("Reference");
#endif

#ifdef ORMEL_SWAP_FLOOR
constexpr bool kTakeTurns = true;
#else
constexpr bool kTakeTurns = false;
#endif

class Plain : public QWidget {
 public:
  Plain(const QString& title, QColor colour) : colour_(colour) {
    setWindowTitle(title);
    setFixedSize(640, 480);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
  }

 private:
  QColor colour_;
};

class Second : public Plain {
 public:
  explicit Second(QWidget& first)
      : Plain(kTitle + QStringLiteral(" second"), QColor(255, 128, 255)), first_(first) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape) return;
    hide();
    if (kTakeTurns) first_.show();
  }

 private:
  QWidget& first_;
};

class First : public Plain {
 public:
  First() : Plain(kTitle, Qt::white) {}

 protected:
#ifdef ORMEL_TEXT_FLOOR
  void paintEvent(QPaintEvent* event) override {
    Plain::paintEvent(event);
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("Courier New"), 32));
    painter.setPen(Qt::black);
    // Away from the corner the benchmark watches for the window's colour.
    painter.drawText(QPoint(40, 120), QStringLiteral("Dark Ormel \u2801\u2803"));
  }
#endif

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Q) {
      QApplication::quit();
      return;
    }
    if (event->isAutoRepeat()) return;
    if (kTakeTurns) hide();
    second_.show();
    second_.activateWindow();
  }

 private:
  Second second_{*this};
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  First first;
  first.show();
  return application.exec();
}
