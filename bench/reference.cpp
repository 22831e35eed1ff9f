// The least a Qt 6 Widgets program can be, to hold Dark Ormel's figures against: a fixed
// 640 x 480 window titled "Reference", painted white. To mirror the map and a puzzle, any key
// on it opens a second 640 x 480 window painted pink on top, and Escape there closes it again.
// Q on the first window ends the program.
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
  Second() : Plain(QStringLiteral("Reference second"), QColor(255, 128, 255)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) hide();
  }
};

class First : public Plain {
 public:
  First() : Plain(QStringLiteral("Reference"), Qt::white) {}

 protected:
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
