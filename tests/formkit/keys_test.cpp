// Key events to Windows virtual-key codes: shift states, keypads and other layouts.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <ostream>

#include "formkit/base/keys.h"

namespace formkit {
namespace {

struct KeyCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode;  // the X11 keycode; 0 as on the offscreen platform
  const char* text;
  VirtualKey expected;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.what; }

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, GivesTheWindowsCode) {
  const KeyCase& c = GetParam();
  const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0,
                        QString::fromUtf8(c.text));
  EXPECT_EQ(VirtualKeyOf(event), c.expected);
}

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Keypad = Qt::KeypadModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    ::testing::Values(
        KeyCase{"a", Qt::Key_A, None, 38, "a", 65},
        KeyCase{"shift+a", Qt::Key_A, Shift, 38, "A", 65},
        KeyCase{"z without scan code", Qt::Key_Z, None, 0, "z", 90},
        KeyCase{"AZERTY a on the Q key", Qt::Key_A, None, 24, "a", 65},
        KeyCase{"1", Qt::Key_1, None, 10, "1", 49},
        KeyCase{"0", Qt::Key_0, None, 19, "0", 48},
        KeyCase{"shift+1 on US", Qt::Key_Exclam, Shift, 10, "!", 49},
        KeyCase{"shift+9 on US without scan code", Qt::Key_ParenLeft, Shift, 0, "(", 57},
        KeyCase{"AZERTY & on the 1 key", Qt::Key_Ampersand, None, 10, "&", 49},
        KeyCase{"AZERTY e-acute on the 2 key", Qt::Key_Eacute, None, 11, "\xC3\xA9", 50},
        KeyCase{"Return", Qt::Key_Return, None, 36, "\r", 13},
        KeyCase{"keypad Enter", Qt::Key_Enter, Keypad, 104, "\r", 13},
        KeyCase{"Esc", Qt::Key_Escape, None, 9, "\x1b", 27},
        KeyCase{"Space", Qt::Key_Space, None, 65, " ", 32},
        KeyCase{"Tab", Qt::Key_Tab, None, 23, "\t", 9},
        KeyCase{"shift+Tab", Qt::Key_Backtab, Shift, 23, "", 9},
        KeyCase{"Backspace", Qt::Key_Backspace, None, 22, "\b", 8},
        KeyCase{"Shift", Qt::Key_Shift, Shift, 50, "", 16},
        KeyCase{"Ctrl", Qt::Key_Control, Qt::ControlModifier, 37, "", 17},
        KeyCase{"Alt", Qt::Key_Alt, Qt::AltModifier, 64, "", 18},
        KeyCase{"AltGr", Qt::Key_AltGr, None, 108, "", 18},
        KeyCase{"Pause", Qt::Key_Pause, None, 127, "", 19},
        KeyCase{"CapsLock", Qt::Key_CapsLock, None, 66, "", 20},
        KeyCase{"PageUp", Qt::Key_PageUp, None, 112, "", 33},
        KeyCase{"PageDown", Qt::Key_PageDown, None, 117, "", 34},
        KeyCase{"End", Qt::Key_End, None, 115, "", 35},
        KeyCase{"Home", Qt::Key_Home, None, 110, "", 36},
        KeyCase{"Left", Qt::Key_Left, None, 113, "", 37},
        KeyCase{"Up", Qt::Key_Up, None, 111, "", 38},
        KeyCase{"Right", Qt::Key_Right, None, 114, "", 39},
        KeyCase{"Down", Qt::Key_Down, None, 116, "", 40},
        KeyCase{"Insert", Qt::Key_Insert, None, 118, "", 45},
        KeyCase{"Delete", Qt::Key_Delete, None, 119, "\x7f", 46},
        KeyCase{"F1", Qt::Key_F1, None, 67, "", 112},
        KeyCase{"F12", Qt::Key_F12, None, 96, "", 123},
        KeyCase{"Meta", Qt::Key_Meta, None, 133, "", 91},
        KeyCase{"Menu", Qt::Key_Menu, None, 135, "", 93},
        KeyCase{"NumLock", Qt::Key_NumLock, None, 77, "", 144},
        KeyCase{"ScrollLock", Qt::Key_ScrollLock, None, 78, "", 145},
        KeyCase{"keypad 0", Qt::Key_0, Keypad, 90, "0", 96},
        KeyCase{"keypad 9", Qt::Key_9, Keypad, 81, "9", 105},
        KeyCase{"keypad *", Qt::Key_Asterisk, Keypad, 63, "*", 106},
        KeyCase{"keypad +", Qt::Key_Plus, Keypad, 86, "+", 107},
        KeyCase{"keypad -", Qt::Key_Minus, Keypad, 82, "-", 109},
        KeyCase{"keypad .", Qt::Key_Period, Keypad, 91, ".", 110},
        KeyCase{"keypad /", Qt::Key_Slash, Keypad, 106, "/", 111},
        KeyCase{";", Qt::Key_Semicolon, None, 47, ";", 186},
        KeyCase{"shift+; is :", Qt::Key_Colon, Shift, 47, ":", 186},
        KeyCase{"=", Qt::Key_Equal, None, 21, "=", 187},
        KeyCase{"shift+= is +", Qt::Key_Plus, Shift, 21, "+", 187},
        KeyCase{",", Qt::Key_Comma, None, 59, ",", 188},
        KeyCase{"-", Qt::Key_Minus, None, 20, "-", 189},
        KeyCase{".", Qt::Key_Period, None, 60, ".", 190},
        KeyCase{"/", Qt::Key_Slash, None, 61, "/", 191},
        KeyCase{"shift+/ is ?", Qt::Key_Question, Shift, 61, "?", 191},
        KeyCase{"`", Qt::Key_QuoteLeft, None, 49, "`", 192},
        KeyCase{"[", Qt::Key_BracketLeft, None, 34, "[", 219},
        KeyCase{"backslash", Qt::Key_Backslash, None, 51, "\\", 220},
        KeyCase{"]", Qt::Key_BracketRight, None, 35, "]", 221},
        KeyCase{"'", Qt::Key_Apostrophe, None, 48, "'", 222},
        KeyCase{"shift+' is double quote", Qt::Key_QuoteDbl, Shift, 48, "\"", 222},
        KeyCase{"Cyrillic ef on the A key", 0x0424, None, 38, "\xD1\x84", 65},
        KeyCase{"Cyrillic ef, shifted", 0x0424, Shift, 38, "\xD0\xA4", 65},
        KeyCase{"Greek tau on the T key", 0x03A4, None, 28, "\xCF\x84", 84},
        KeyCase{"Cyrillic zhe on the ; key", 0x0416, None, 47, "\xD0\xB6", 186},
        KeyCase{"German o-umlaut on the ; key", Qt::Key_Odiaeresis, None, 47, "\xC3\xB6", 186},
        KeyCase{"Cyrillic ef with no scan code", 0x0424, None, 0, "\xD1\x84", 0},
        KeyCase{"a media key", Qt::Key_VolumeUp, None, 123, "", 0},
        KeyCase{"an unknown key", Qt::Key_unknown, None, 0, "", 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      return "case" + std::to_string(info.index);
    });

struct ShiftCase {
  Qt::KeyboardModifiers modifiers;
  ShiftState expected;
};

TEST(ShiftStateTest, ReadsShiftCtrlAltAndTheWindowsKeys) {
  const ShiftCase cases[] = {
      {Qt::NoModifier, {false, false, false, false}},
      {Qt::ShiftModifier, {true, false, false, false}},
      {Qt::ControlModifier, {false, true, false, false}},
      {Qt::AltModifier, {false, false, true, false}},
      {Qt::MetaModifier, {false, false, false, true}},
      {Qt::GroupSwitchModifier, {false, false, false, false}},  // AltGr is no Alt
      {Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier, {true, false, true, false}},
      {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, {true, true, true, true}},
  };
  for (const ShiftCase& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_A, c.modifiers, 38, 0, 0, "a");
    const ShiftState state = ShiftStateOf(event);
    EXPECT_EQ(state.shift, c.expected.shift) << c.modifiers.toInt();
    EXPECT_EQ(state.ctrl, c.expected.ctrl) << c.modifiers.toInt();
    EXPECT_EQ(state.alt, c.expected.alt) << c.modifiers.toInt();
    EXPECT_EQ(state.super, c.expected.super) << c.modifiers.toInt();
    EXPECT_EQ(HeldForTheDesktop(state), c.expected.alt || c.expected.super) << c.modifiers.toInt();
  }
}

}  // namespace
}  // namespace formkit
