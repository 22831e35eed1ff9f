// A form's page of the shared window on Qt: the widget behind the form, which hands Qt's
// mouse, focus and close events to the form and passes keys on to the shared window, and the
// peer that carries out on it what the form decides.
#pragma once

#include <QWidget>
#include <memory>

#include "formkit/platform/peers.h"
#include "formkit/windows/form.h"

namespace formkit {

class AnnouncerWidget;

class FormWindow : public QWidget {
 public:
  explicit FormWindow(Form& form);
  Form& Owner() const { return form_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Form& form_;
};

class QtFormPeer : public FormPeer {
 public:
  explicit QtFormPeer(Form& form);
  ~QtFormPeer() override;

  FormWindow* Window() const { return window_.get(); }
  AnnouncerWidget* Announcer() const { return announcer_; }

  void AboutToShow() override;
  void Focused() override;
  void Show() override;
  void Hide() override;
  bool Shown() const override;
  bool OnScreen() const override;
  bool HasKeyboardFocus() const override;
  void SetClientSize(int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void FrameChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
  void CursorChanged() override;
  void SetTakesPointer(bool takes) override;
  void AccessibleNameChanged() override;
  void AccessibleDescriptionChanged() override;
  void SetAnnouncement(const std::string& message) override;
  void ShowAnnouncement() override;
  void WithdrawAnnouncement() override;

 private:
  // The frame the window manager is asked for: Qt::WindowFlags, as their integer value.
  int FrameFlags() const;

  Form& form_;
  std::unique_ptr<FormWindow> window_;
  AnnouncerWidget* announcer_ = nullptr;  // a child of the window, made by the first message
};

// The form whose page the widget is, if any.
Form* FormOfWidget(const QWidget* widget);
// The widget of a form's page.
QWidget* WidgetOf(const Form& form);

}  // namespace formkit
