// The pages of a drawn window: which is on top, how it is drawn, where the pointer is.
#include "formkit/drawn/drawn_window.h"

#include <algorithm>
#include <cmath>

#include "formkit/controls/image.h"
#include "formkit/controls/label.h"
#include "formkit/controls/panel.h"
#include "formkit/windows/form.h"
#include "formkit/windows/session.h"

namespace formkit {

namespace {

// A raised panel as the Linux build's toolkit draws it (Qt's Fusion style): two pixels of
// bevel, lit on the top and left, shaded on the bottom and right, the shade taking the two
// corners where they meet; a disabled caption in the style's grey.
constexpr int kBevel = 2;
constexpr ColorRef kBevelLight = 0xFFFFFF;
constexpr ColorRef kBevelShade = 0x9F9F9F;
constexpr ColorRef kDisabledCaption = 0xBEBEBE;

void Fill(std::vector<DrawingStep>& steps, int x1, int y1, int x2, int y2, ColorRef colour) {
  if (x2 <= x1 || y2 <= y1) return;
  steps.push_back({.kind = DrawingStep::Kind::Fill, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .colour = colour});
}

// The Linux build's toolkit puts a widget on whole logical pixels of the display. Where a
// logical pixel is a fractional number of layout pixels (Windows at 125 % or 150 %, a browser
// at 1.5 device pixels to the CSS pixel, Qt at Xft.dpi 120 or 144) a panel's edges move to that
// grid and its bevel is its width in logical pixels at the ratio, rounded; the drawn platforms
// follow, so the pictures agree (windows.same_pictures.120dpi and .144dpi, web.pictures_1.5).
class LogicalGrid {
 public:
  explicit LogicalGrid(const Density& density)
      : perLogical_(density.LayoutPerLogical()), ratio_(density.ratio), factor_(density.pictureFactor) {}

  // A layout pixel's edge, moved to the nearest logical pixel's; Qt fills from the device pixel
  // nearest that (half-way rounding up).
  int Edge(int layout) const {
    if (perLogical_ == 1.0) return layout;
    const double logical = double(std::lround(layout / perLogical_));
    return int(std::floor(logical * perLogical_ + 0.5));
  }
  // A bevel of `width` logical pixels in device lines.
  int BevelLines(int width) const {
    return perLogical_ == 1.0 ? width * factor_ : int(std::lround(width * ratio_));
  }
  // The device pixels the toolkit gives a widget from layout pixel `first` to `last`: its whole
  // logical pixels at the ratio, rounded, one more than its edges hold where they fall half-way.
  int DeviceSpan(int first, int last) const {
    if (perLogical_ == 1.0) return (last - first) * factor_;
    const long logical = std::lround(last / perLogical_) - std::lround(first / perLogical_);
    return int(std::lround(logical * perLogical_ * factor_));
  }

 private:
  double perLogical_, ratio_;
  int factor_;
};

CanvasFont FormFont(const Form& form, int pixelsPerInch) {
  const FontSettings& font = form.Font();
  return {.family = font.Name(), .points = font.Size() > 0 ? font.Size() : 1,
          .cellHeight = font.Height(), .pixelsPerInch = pixelsPerInch};
}

}  // namespace

// A control's peer: every change has the page drawn again.
template <class Base, class Owner>
class DrawnControlPeer : public Base {
 public:
  DrawnControlPeer(DrawnWindow& window, Owner& control) : window_(window), control_(control) {}
  ~DrawnControlPeer() override { window_.ControlGone(control_); }
  void Place() override { Changed(); }
  void VisibleChanged() override { Changed(); }
  void CursorChanged() override { Changed(); }

 protected:
  void Changed() { window_.Repaint(control_.Owner()); }
  DrawnWindow& window_;
  Owner& control_;
};

class DrawnPanelPeer : public DrawnControlPeer<PanelPeer, Panel> {
 public:
  using DrawnControlPeer::DrawnControlPeer;
  void CaptionChanged() override { Changed(); }
  void LookChanged() override { Changed(); }
  void EnabledChanged() override { Changed(); }
};

class DrawnLabelPeer : public DrawnControlPeer<LabelPeer, Label> {
 public:
  using DrawnControlPeer::DrawnControlPeer;
  void CaptionChanged() override { Changed(); }
};

class DrawnImagePeer : public DrawnControlPeer<ImagePeer, Image> {
 public:
  using DrawnControlPeer::DrawnControlPeer;
  void PictureChanged() override { Changed(); }
  // The page is drawn whole from its lists each time: there is nothing to draw ahead.
  void DrawAhead() override {}
  void AccessibleNameChanged() override { window_.ReadingChanged(control_.Owner()); }
  void AccessibleDescriptionChanged() override { window_.ReadingChanged(control_.Owner()); }
  void AccessibleTextChanged(const std::string&) override { window_.ReadingChanged(control_.Owner()); }
};

class DrawnFormPeer : public FormPeer {
 public:
  DrawnFormPeer(DrawnWindow& window, Form& form) : window_(window), form_(form) {}
  ~DrawnFormPeer() override { window_.PageGone(*this); }

  Form& Owner() const { return form_; }
  bool TakesPointer() const { return takesPointer_; }
  const std::string& Message() const { return message_; }

  void AboutToShow() override {}
  void Focused() override {}
  void Show() override {
    shown_ = true;
    window_.PageShown(*this);
  }
  void Hide() override {
    if (!shown_) return;
    shown_ = false;
    window_.PageHidden(*this);
  }
  bool Shown() const override { return shown_; }
  bool OnScreen() const override { return shown_ && window_.GetSurface().WindowShown(); }
  bool HasKeyboardFocus() const override {
    return OnScreen() && window_.PageOnTop() == &form_ && window_.GetSurface().HasKeyboardFocus();
  }
  void SetClientSize(int width, int height) override {
    width_ = width;
    height_ = height;
    window_.PageChanged(form_);
  }
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void FrameChanged() override { window_.PageChanged(form_); }
  void ColorChanged() override { window_.Repaint(form_); }
  void FontChanged() override { window_.Repaint(form_); }
  void CursorChanged() override { window_.Repaint(form_); }
  void SetTakesPointer(bool takes) override { takesPointer_ = takes; }
  void AccessibleNameChanged() override { window_.PageChanged(form_); }
  void AccessibleDescriptionChanged() override { window_.PageChanged(form_); }
  void SetAnnouncement(const std::string& message) override { message_ = message; }
  void ShowAnnouncement() override {
    if (window_.PageOnTop() == &form_) window_.GetSurface().Announce(message_);
  }
  void WithdrawAnnouncement() override {}

 private:
  DrawnWindow& window_;
  Form& form_;
  int width_ = 0, height_ = 0;
  bool shown_ = false;
  bool takesPointer_ = true;
  std::string message_;
};

DrawnWindow::DrawnWindow(Surface& surface, Platform& platform) : surface_(surface), platform_(platform) {}

DrawnWindow::~DrawnWindow() = default;

std::unique_ptr<FormPeer> DrawnWindow::NewFormPeer(Form& form) {
  auto peer = std::make_unique<DrawnFormPeer>(*this, form);
  pages_.insert(pages_.begin(), peer.get());
  return peer;
}

std::unique_ptr<PanelPeer> DrawnWindow::NewPanelPeer(Panel& panel) {
  controls_[&panel.Owner()].push_back(&panel);
  return std::make_unique<DrawnPanelPeer>(*this, panel);
}

std::unique_ptr<LabelPeer> DrawnWindow::NewLabelPeer(Label& label) {
  controls_[&label.Owner()].push_back(&label);
  return std::make_unique<DrawnLabelPeer>(*this, label);
}

std::unique_ptr<ImagePeer> DrawnWindow::NewImagePeer(Image& image) {
  controls_[&image.Owner()].push_back(&image);
  return std::make_unique<DrawnImagePeer>(*this, image);
}

Form* DrawnWindow::PageOnTop() const {
  for (auto page = pages_.rbegin(); page != pages_.rend(); ++page)
    if ((*page)->Shown()) return &(*page)->Owner();
  return nullptr;
}

void DrawnWindow::PageShown(DrawnFormPeer& page) {
  std::erase(pages_, &page);
  pages_.push_back(&page);
  TakeOver(page.Owner());
  if (!surface_.WindowShown()) surface_.ShowWindow();
  if (pointerInside_) UpdatePointer(pointerX_, pointerY_);
}

void DrawnWindow::PageHidden(DrawnFormPeer& page) {
  // The pointer has left the panels of a page put away.
  if (hovered_ && &hovered_->Owner() == &page.Owner()) {
    Control* left = std::exchange(hovered_, nullptr);
    if (auto* panel = dynamic_cast<Panel*>(left)) panel->PointerLeft();
  }
  if (Form* below = PageOnTop()) {
    TakeOver(*below);
    if (pointerInside_) UpdatePointer(pointerX_, pointerY_);
    if (surface_.HasKeyboardFocus()) below->FocusEntered();
    return;
  }
  surface_.Invalidate();
  // A page closed inside its modal loop: the screen below comes back once that loop has
  // returned. With no page left once control is back in the loop, the window goes.
  if (Session::Current().ModalDepth() > 0) return;
  platform_.Loop().Post([this] {
    if (!PageOnTop() && surface_.WindowShown()) surface_.HideWindow();
  });
}

void DrawnWindow::PageChanged(const Form& form) {
  if (PageOnTop() == &form) TakeOver(form);
}

void DrawnWindow::Repaint(const Form& form) {
  if (PageOnTop() == &form) surface_.Invalidate();
}

void DrawnWindow::PageGone(DrawnFormPeer& page) {
  if (pressedForm_ == &page.Owner()) pressedForm_ = nullptr;
  controls_.erase(&page.Owner());
  std::erase(pages_, &page);
}

void DrawnWindow::ControlGone(const Control& control) {
  if (pressedControl_ == &control) pressedControl_ = nullptr;
  if (hovered_ == &control) hovered_ = nullptr;
  auto list = controls_.find(&control.Owner());
  if (list != controls_.end()) std::erase(list->second, &control);
}

void DrawnWindow::ReadingChanged(const Form& form) {
  if (PageOnTop() == &form) TellReading(form);
}

void DrawnWindow::TakeOver(const Form& form) {
  surface_.SetTitle(form.Caption());
  surface_.SetFrame(form.GetBorderStyle(), form.GetBorderIcons());
  surface_.SetClientSize(form.Width(), form.Height());
  surface_.SetAccessibleName(form.AccessibleName());
  surface_.SetAccessibleDescription(form.AccessibleDescription());
  TellReading(form);
  surface_.Invalidate();
}

void DrawnWindow::TellReading(const Form& form) {
  std::vector<PictureReading> pictures;
  auto list = controls_.find(&form);
  if (list != controls_.end()) {
    for (const Control* control : list->second) {
      const auto* image = dynamic_cast<const Image*>(control);
      if (!image || !image->Visible()) continue;
      pictures.push_back({image->AccessibleName(), image->AccessibleDescription(), image->AccessibleText(),
                          image->HoldsReading()});
    }
  }
  surface_.SetPictures(pictures);
}

PageDrawing DrawnWindow::Compose() const {
  PageDrawing page;
  const Form* form = PageOnTop();
  if (!form) return page;
  const Density density = platform_.ScreenDensity();
  const int ppi = int(density.layoutPpi + 0.5);
  page.width = form->Width();
  page.height = form->Height();
  page.pictureFactor = density.pictureFactor;
  page.background = form->Color();
  auto list = controls_.find(form);
  if (list == controls_.end()) return page;
  // Pictures lie under the form's other controls, in the order they were made.
  for (const Control* control : list->second) {
    const auto* image = dynamic_cast<const Image*>(control);
    if (!image || !image->Visible() || !image->Picture()) continue;
    const DrawingCanvas& picture = *image->Picture();
    page.parts.push_back({.left = image->Left(), .top = image->Top(), .width = picture.Width(),
                          .height = picture.Height(), .steps = &picture.Steps()});
  }
  const LogicalGrid grid(density);
  for (const Control* control : list->second) {
    if (!control->Visible() || dynamic_cast<const Image*>(control)) continue;
    const int left = grid.Edge(control->Left()), top = grid.Edge(control->Top());
    PagePart part{.left = left, .top = top, .width = grid.Edge(control->Left() + control->Width()) - left,
                  .height = grid.Edge(control->Top() + control->Height()) - top};
    const CanvasFont font = FormFont(*form, ppi);
    if (const auto* panel = dynamic_cast<const Panel*>(control)) {
      const int w = part.width, h = part.height, f = density.pictureFactor;
      // The bevel is drawn first, in device pixels, as Qt draws it; the colour fills what it rings.
      part.bevel = {.lines = grid.BevelLines(kBevel),
                    .width = grid.DeviceSpan(control->Left(), control->Left() + control->Width()),
                    .height = grid.DeviceSpan(control->Top(), control->Top() + control->Height()),
                    .light = kBevelLight, .shade = kBevelShade};
      const int inset = (part.bevel.lines + f - 1) / f;
      Fill(part.own, inset, inset, (part.bevel.width - part.bevel.lines) / f,
           (part.bevel.height - part.bevel.lines) / f, panel->Color());
      // Where the ring's box ends short of the panel's pixels (at 1.25) the colour shows there.
      Fill(part.own, part.bevel.width / f, 0, w, h, panel->Color());
      Fill(part.own, 0, part.bevel.height / f, w, h, panel->Color());
      // Centred within the bevel.
      const TextExtent extent = platform_.Text().Measure(font, panel->Caption());
      const int x = kBevel + (w - 2 * kBevel - extent.width) / 2;
      const int y = kBevel + (h - 2 * kBevel - extent.height) / 2;
      part.own.push_back({.kind = DrawingStep::Kind::Text, .x1 = x, .y1 = y,
                          .ink = panel->Enabled() ? form->Font().Color() : kDisabledCaption,
                          .font = font, .text = panel->Caption()});
    } else if (const auto* label = dynamic_cast<const Label*>(control)) {
      part.own.push_back({.kind = DrawingStep::Kind::Text, .ink = form->Font().Color(), .font = font,
                          .text = label->Caption()});
    }
    page.parts.push_back(std::move(part));
  }
  return page;
}

Control* DrawnWindow::ControlAt(const Form& form, double x, double y) const {
  auto list = controls_.find(&form);
  if (list == controls_.end()) return nullptr;
  // The topmost: panels and labels over pictures, each kind the later over the earlier.
  Control* under = nullptr;
  for (Control* control : list->second)
    if (control->Visible() && control->Contains(x, y) && !dynamic_cast<Image*>(control)) under = control;
  if (under) return under;
  for (Control* control : list->second)
    if (control->Visible() && control->Contains(x, y)) under = control;
  return under;
}

void DrawnWindow::KeyDown(const KeyPress& key) { Session::Current().Keys().Press(key); }

void DrawnWindow::KeyUp(const KeyPress& key) { Session::Current().Keys().Release(key); }

void DrawnWindow::PointerMoved(double x, double y) {
  pointerInside_ = true;
  UpdatePointer(x, y);
}

void DrawnWindow::PointerLeftWindow() {
  pointerInside_ = false;
  if (Control* left = std::exchange(hovered_, nullptr))
    if (auto* panel = dynamic_cast<Panel*>(left)) panel->PointerLeft();
}

void DrawnWindow::UpdatePointer(double x, double y) {
  pointerX_ = x;
  pointerY_ = y;
  Form* form = PageOnTop();
  auto* page = form ? static_cast<DrawnFormPeer*>(&form->Peer()) : nullptr;
  Control* under = page && page->TakesPointer() ? ControlAt(*form, x, y) : nullptr;
  if (under != hovered_) {
    if (auto* panel = dynamic_cast<Panel*>(hovered_)) panel->PointerLeft();
    hovered_ = under;
  }
  // Enabled again under a resting pointer, a panel lights up at the pointer's next move.
  if (auto* panel = dynamic_cast<Panel*>(under)) panel->PointerEntered();
  Cursor cursor = form ? form->GetCursor() : Cursor::Default;
  if (under && under->GetCursor() != Cursor::Default) cursor = under->GetCursor();
  surface_.SetCursor(cursor);
}

void DrawnWindow::PointerButton(bool pressed, ButtonEvent button, double x, double y) {
  Form* form = PageOnTop();
  if (pressed) {
    pressedControl_ = nullptr;
    pressedForm_ = nullptr;
    if (!form || !static_cast<DrawnFormPeer&>(form->Peer()).TakesPointer()) return;
    if (Control* under = ControlAt(*form, x, y)) {
      pressedControl_ = under;
      under->PointerPressed(button, true);
    } else {
      pressedForm_ = form;
      form->PointerPressed(button, x >= 0 && y >= 0 && x < form->Width() && y < form->Height());
    }
    return;
  }
  // The release goes where the press went, wherever the pointer is now.
  if (Control* control = std::exchange(pressedControl_, nullptr)) {
    control->PointerReleased(button, control->Visible() && control->Contains(x, y));
  } else if (Form* pressed = std::exchange(pressedForm_, nullptr)) {
    const bool bare = x >= 0 && y >= 0 && x < pressed->Width() && y < pressed->Height() &&
                      !ControlAt(*pressed, x, y);
    pressed->PointerReleased(button, bare);
  }
}

void DrawnWindow::CloseRequested() {
  if (Form* top = PageOnTop()) top->CloseRequested();
}

void DrawnWindow::FocusChanged(bool focused) {
  focused_ = focused;
  if (!focused) {
    Session::Current().Keys().KeyboardLost();
    return;
  }
  if (Form* top = PageOnTop()) top->FocusEntered();
}

}  // namespace formkit
