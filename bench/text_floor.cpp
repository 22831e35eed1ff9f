// The text floor, to hold Dark Ormel's start-up and memory against: the reference window
// (reference.cpp) that also draws one line of text in "Courier New" at 32 points, two Braille
// cells in it, as every picture of the game draws its text. Titled "Text floor"; the keys are
// the reference's: any key opens a pink window on top, Escape closes it, Q ends the program.
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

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
  Second() : Plain(QStringLiteral("Text floor second"), QColor(255, 128, 255)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) hide();
  }
};

class First : public Plain {
 public:
  First() : Plain(QStringLiteral("Text floor"), Qt::white) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    Plain::paintEvent(event);
    QPainter painter(this);
    painter.setFont(QFont(QStringLiteral("Courier New"), 32));
    painter.setPen(Qt::black);
    // Away from the corner the benchmark watches for the window's colour.
    painter.drawText(QPoint(40, 120), QStringLiteral("Dark Ormel \u2801\u2803"));
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Q) {
      QApplication::quit();
      return;
    }
    if (event->isAutoRepeat()) return;
    second_.show();
    second_.activateWindow();
  }

 private:
  Second second_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  First first;
  first.show();
  return application.exec();
}
