// A window with nothing but a title, drawn by the same toolkit as the game: what an active
// window's title bar showing that title looks like, for the Wayland tests to compare with.
// Qt draws a new title at one place the first time and one or two pixels off from then on (it
// measures the text with another font before its first drawing), and a compositor may have the
// title bar drawn again at any time while it maps and activates a window. So the card waits for
// keys, each pressed once the last stage shows, and shows every stage in a colour of its own:
// blue, titled "-", until the compositor makes it active; navy once it is; after a key, green
// with the title drawn for the first time, at the same size; after another key, dark green and
// 640 x 478, with the title drawn again (a change of size sends the whole window).
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

class Card : public QWidget {
 public:
  explicit Card(QString title)
      : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                             Qt::WindowMinimizeButtonHint),
        title_(std::move(title)) {
    setAutoFillBackground(true);
    setWindowTitle("-");
    Paint(QColor(0, 0, 255), 480);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && stage_ == 0) {
      stage_ = 1;
      Paint(QColor(0, 0, 128), 480);
    } else if (event->type() == QEvent::KeyPress && stage_ == 1) {
      stage_ = 2;
      setWindowTitle(title_);
      Paint(QColor(0, 255, 0), 480);
    } else if (event->type() == QEvent::KeyPress && stage_ == 2) {
      stage_ = 3;
      Paint(QColor(0, 128, 0), 478);
    }
    return QWidget::event(event);
  }

 private:
  void Paint(const QColor& colour, int height) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
    setFixedSize(640, height);
  }

  QString title_;
  int stage_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication toolkit(argc, argv);
  if (argc != 2) return 2;
  Card card(QString::fromUtf8(argv[1]));
  card.show();
  return QApplication::exec();
}
