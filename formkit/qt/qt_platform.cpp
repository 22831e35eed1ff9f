// The Qt back end's loop, text, display and peers.
#include "formkit/qt/qt_platform.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImage>
#include <QTimer>
#include <cmath>

#include "formkit/qt/accessibility.h"
#include "formkit/qt/form_window.h"
#include "formkit/qt/image_widget.h"
#include "formkit/qt/key_repeat.h"
#include "formkit/qt/panel_widget.h"
#include "formkit/qt/qt_bridge.h"
#include "formkit/qt/shared_window.h"
#include "formkit/windows/session.h"

namespace formkit {

Desktop CurrentDesktop() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) return Desktop::X11;
  if (platform.startsWith(QLatin1String("wayland"))) return Desktop::Wayland;
  return Desktop::Other;
}

namespace {

class QtNestedLoop : public NestedLoop {
 public:
  void Run() override {
    if (!quit_) loop_.exec();
  }
  void Quit() override {
    quit_ = true;
    loop_.exit(0);
  }

 private:
  QEventLoop loop_;
  bool quit_ = false;
};

class QtOneShotTimer : public OneShotTimer {
 public:
  QtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto fired = fired_) fired();
    });
  }
  void Start(int milliseconds, std::function<void()> fired) override {
    fired_ = std::move(fired);
    timer_.start(milliseconds);
  }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> fired_;
};

// QImage reports dotsPerMeter * 0.0254, rounded, as its logical dpi.
int DotsPerMeter(int pixelsPerInch) { return int(std::lround(pixelsPerInch / 0.0254)); }

}  // namespace

QtEventLoop::QtEventLoop() { clock_.start(); }

std::unique_ptr<NestedLoop> QtEventLoop::NewNestedLoop() { return std::make_unique<QtNestedLoop>(); }

void QtEventLoop::Post(std::function<void()> work) { QTimer::singleShot(0, &context_, std::move(work)); }

void QtEventLoop::WhenIdle(const void* owner, std::function<void()> work) { idle_.Add(owner, std::move(work)); }

void QtEventLoop::ForgetIdleWork(const void* owner) { idle_.Forget(owner); }

std::unique_ptr<OneShotTimer> QtEventLoop::NewTimer() { return std::make_unique<QtOneShotTimer>(); }

std::int64_t QtEventLoop::Now() const { return clock_.elapsed(); }

void QtEventLoop::RunMain() { QApplication::exec(); }

void QtEventLoop::QuitAll() {
  // Qt marks every running event loop, the nested modal ones included, to exit; each ends as
  // control comes back to it, innermost first, and then the main loop.
  QCoreApplication::exit(0);
}

QtTextEngine::QtTextEngine() = default;
QtTextEngine::~QtTextEngine() = default;

const QImage& QtTextEngine::Reference(int pixelsPerInch) {
  std::unique_ptr<QImage>& reference = references_[pixelsPerInch];
  if (!reference) {
    reference = std::make_unique<QImage>(1, 1, QImage::Format_RGB888);
    reference->setDotsPerMeterX(DotsPerMeter(pixelsPerInch));
    reference->setDotsPerMeterY(DotsPerMeter(pixelsPerInch));
  }
  return *reference;
}

TextExtent QtTextEngine::Measure(const CanvasFont& font, const std::string& text) {
  const QImage& reference = Reference(font.pixelsPerInch);
  const QFontMetrics metrics(ToQFont(font, &reference), &reference);
  return {.width = metrics.horizontalAdvance(ToQString(text)), .height = metrics.height(),
          .ascent = metrics.ascent()};
}

QtPlatform::QtPlatform() {
  // Windows come and go (a screen hides itself before the next one shows); only the
  // application's end ends the program.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibility();
  // From now on every release is real where X agrees: Qt's own guess, a release and a press
  // with the same time stamp, would take a key typed twice in a millisecond for a held one.
  onlyRealReleases_ = AskForDetectableRepeat();
  // Keyboard focus leaving the program takes the held keys' releases with it.
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, [](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && Session::Exists()) Session::Current().Keys().KeyboardLost();
  });
  window_ = std::make_unique<SharedWindow>();
}

QtPlatform::~QtPlatform() {
  window_.reset();
  QAccessible::installUpdateHandler(nullptr);  // screen readers are told of changes again
}

Density QtPlatform::ScreenDensity() const { return CurrentDensity(); }

bool QtPlatform::ScreenReaderListening() const { return QAccessible::isActive(); }

void QtPlatform::SetProgramName(const std::string& name) {
  // The name only: a display name would be appended to every window caption.
  QCoreApplication::setApplicationName(ToQString(name));
}

void QtPlatform::Ending() {
  // Nothing more is told to screen readers: the screens going away now would reach them after
  // the program is gone, as news of objects that no longer exist.
  QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
}

std::unique_ptr<FormPeer> QtPlatform::NewFormPeer(Form& form) { return std::make_unique<QtFormPeer>(form); }
std::unique_ptr<PanelPeer> QtPlatform::NewPanelPeer(Panel& panel) { return std::make_unique<QtPanelPeer>(panel); }
std::unique_ptr<LabelPeer> QtPlatform::NewLabelPeer(Label& label) { return std::make_unique<QtLabelPeer>(label); }
std::unique_ptr<ImagePeer> QtPlatform::NewImagePeer(Image& image) { return std::make_unique<QtImagePeer>(image); }

}  // namespace formkit
