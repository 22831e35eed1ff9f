// A window with nothing but a title, drawn by the same toolkit as the game: what an active
// window's title bar showing that title looks like, for the Wayland tests to compare with.
// Qt draws a new title at one place the first time and one or two pixels off from then on (it
// measures the text with another font before its first drawing), so the card shows both:
// green, 640 x 480, when the compositor first makes it active, with the title drawn for the
// first time; then, after any key, dark green and 640 x 478, with the title drawn again. Each
// change of size sends the whole window, title bar included.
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
    Paint(QColor(0, 0, 255), 470);
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && stage_ == 0) {
      stage_ = 1;
      setWindowTitle(title_);
      Paint(QColor(0, 255, 0), 480);
    } else if (event->type() == QEvent::KeyPress && stage_ == 1) {
      stage_ = 2;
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
