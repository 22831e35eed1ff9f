// Key events to Windows virtual-key codes: shift states, keypads and other layouts.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <cstdint>
#include <ostream>
#include <string>

#include "formkit/qt/keys.h"

namespace formkit {
namespace {

// Builds key events by hand and checks the codes VirtualKeyOf makes of them and the flags
// ShiftStateOf reads from them, with no window or real keyboard taking part. The first table calls
// VirtualKeyOf with the event alone, so character, modifiers and scan code have to decide. The
// second also passes a lookup that answers for the X server out of the row under test. A separate
// test counts calls of such a lookup, to keep ordinary typing from asking the server. The rows
// share no state and can be added to or reordered freely, except that their test names follow
// their position.
struct KeyCase {
  const char* what;
  // A plain int, because some rows pass a character's code point where Qt has no named key. Qt
  // reports a letter's capital whatever the shift: 0x0424 goes with the small letter's text in one
  // row and the capital's in another.
  int key;
  Qt::KeyboardModifiers modifiers;
  // Says which key was struck when the character cannot: Cyrillic ef at 38 gives 65, the A key's
  // code, and with 0 here there is nothing to go by and the code is 0.
  quint32 scanCode;  // the X11 keycode; 0 as on the offscreen platform
  // UTF-8, so e-acute takes two bytes; empty for keys that type nothing.
  const char* text;
  // 0 stands for a key without a code, such as the volume key.
  VirtualKey expected;
};

// GoogleTest finds this by the argument's type and names a failing row with it; without it a
// failure would print the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.what; }

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, GivesTheWindowsCode) {
  const KeyCase& c = GetParam();
  // The two zeros are the native virtual key and the native modifiers, so these rows carry no X
  // state and no keyboard group.
  const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0,
                        QString::fromUtf8(c.text));
  EXPECT_EQ(VirtualKeyOf(event), c.expected);
}

// Both tables use these names. Xlib's headers define None as a macro, so including them above this
// line would break it.
constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
// The only thing that tells a keypad key from its twin: Key_0 is 48 without it and 96 with it,
// Key_Slash 191 and 111.
constexpr auto Keypad = Qt::KeypadModifier;

// Latin letters go by their character: "a" on keycode 24, the US Q key, is still 65. The digit row
// goes by place: "&" on keycode 10 is 49, as "1" and "!" are there. Without a scan code a shifted
// sign is read as on a US keyboard, so "(" gives 57, the code of 9.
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
      // Test names may hold only letters, digits and underscores, which descriptions such as
      // "shift+a" would break. A row put in the middle renumbers those after it.
      return "case" + std::to_string(info.index);
    });

// Letter keys read against the keyboard's layout, as X gives it: the layout's keysym on the
// key's first level in each group (taken from xkeyboard-config), and the event as Qt makes it.
struct LayoutCase {
  const char* what;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode;
  // Handed to the event as its native modifiers. Shift in the second group is 1 | 1 << 13, or
  // 0x2001.
  quint32 state;  // the X state: Shift 1, Lock 2, the group in bits 13 and 14
  const char* text;
  // X keysyms of ASCII characters equal their character codes, so 'c' can stand beside 0x05C4.
  // Entries a row leaves out are zero: {0x05C4} describes a layout with one group.
  std::uint32_t firstLevel[4];  // by group; 0 where the layout has none
  VirtualKey expected;
};

std::ostream& operator<<(std::ostream& out, const LayoutCase& c) { return out << c.what; }

class LayoutKeyTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutKeyTest, GivesTheLetterOfTheKeysPlaceOnlyWhereTheLayoutIsNotLatin) {
  const LayoutCase& c = GetParam();
  // Answers for the row's own key and gives 0, "nothing known", for another keycode. The test on
  // group also keeps the index inside the four entries.
  const FirstLevelLookup layout = [&c](std::uint32_t keycode, std::uint32_t group) -> std::uint32_t {
    return keycode == c.scanCode && group < 4 ? c.firstLevel[group] : 0;
  };
  const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, c.state,
                        QString::fromUtf8(c.text));
  // Shift on the Arabic C key types "}" but has 0x05C4 on its first level, no Latin character, so
  // the key's place counts and gives 67. The last row types the same "}" with an empty layout and
  // gets 221, the code of the bracket.
  EXPECT_EQ(VirtualKeyOf(event, layout), c.expected);
}

constexpr quint32 XShift = 1;
// Qt has no modifier for caps lock, so the row using it passes None and the lock shows in the X
// state alone.
constexpr quint32 XLock = 2;
// The group is a number held in two bits, counted from 0: this value means 1 and selects
// firstLevel[1].
constexpr quint32 XGroup2 = 1u << 13;

// The two-group rows fail if the wrong group is read: for "ara,dvorak" group 1 holds an apostrophe
// and gives 222, while group 0 holds an Arabic letter. A Latin letter actually typed wins over the
// first level: the Hebrew Q key is "/" and 191 unshifted, but "Q" and 81 with shift.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutKeyTest,
    ::testing::Values(
        // Arabic: the shifted level of some letter keys is US punctuation.
        LayoutCase{"ara, shift on the C key is }", Qt::Key_BraceRight, Shift, 54, XShift, "}", {0x05C4}, 67},
        LayoutCase{"ara, shift on the L key is /", Qt::Key_Slash, Shift, 46, XShift, "/", {0x05E5}, 76},
        LayoutCase{"ara, shift on the V key is {", Qt::Key_BraceLeft, Shift, 55, XShift, "{", {0x05D1}, 86},
        LayoutCase{"ara, shift on the D key is ]", Qt::Key_BracketRight, Shift, 40, XShift, "]", {0x05EA}, 68},
        LayoutCase{"ara, shift on the M key is '", Qt::Key_Apostrophe, Shift, 58, XShift, "'", {0x05C9}, 77},
        LayoutCase{"ara, the C key unshifted", 0x0624, None, 54, 0, "\xD8\xA4", {0x05C4}, 67},
        LayoutCase{"ir, shift on the P key is [", Qt::Key_BracketLeft, Shift, 33, XShift, "[", {0x05CD}, 80},
        LayoutCase{"th, shift on the W key is a double quote", Qt::Key_QuoteDbl, Shift, 25, XShift, "\"",
                   {0x0DE4}, 87},
        // The group the key was typed in: Arabic second after US, and first before Dvorak.
        LayoutCase{"us,ara in the Arabic group, shift on the C key", Qt::Key_BraceRight, Shift, 54,
                   XShift | XGroup2, "}", {'c', 0x05C4}, 67},
        LayoutCase{"ara,dvorak in the Dvorak group, shift on the US Q key", Qt::Key_QuoteDbl, Shift, 24,
                   XShift | XGroup2, "\"", {0x05D6, '\''}, 222},
        // Latin layouts: the key printed with the letter, or the punctuation that moved there.
        LayoutCase{"dvorak, the US Q key is '", Qt::Key_Apostrophe, None, 24, 0, "'", {'\''}, 222},
        LayoutCase{"dvorak, shift on the US Q key", Qt::Key_QuoteDbl, Shift, 24, XShift, "\"", {'\''}, 222},
        LayoutCase{"dvorak, the US Z key is ;", Qt::Key_Semicolon, None, 52, 0, ";", {';'}, 186},
        LayoutCase{"dvorak, the US D key is e", Qt::Key_E, None, 40, 0, "e", {'e'}, 69},
        LayoutCase{"fr, a on the US Q key", Qt::Key_A, None, 24, 0, "a", {'a'}, 65},
        LayoutCase{"fr, shift on the US Q key", Qt::Key_A, Shift, 24, XShift, "A", {'a'}, 65},
        LayoutCase{"fr, caps lock on the US A key", Qt::Key_Q, None, 38, XLock, "Q", {'q'}, 81},
        LayoutCase{"fr, the US M key is ,", Qt::Key_Comma, None, 58, 0, ",", {','}, 188},
        LayoutCase{"de, shift on the US Y key", Qt::Key_Z, Shift, 29, XShift, "Z", {'z'}, 90},
        // Non-Latin layouts with punctuation on a letter key, or Latin on its shifted level.
        LayoutCase{"gr, the US Q key is ;", Qt::Key_Semicolon, None, 24, 0, ";", {';'}, 186},
        LayoutCase{"il, the US Q key is /", Qt::Key_Slash, None, 24, 0, "/", {'/'}, 191},
        LayoutCase{"il, shift on the US Q key", Qt::Key_Q, Shift, 24, XShift, "Q", {'/'}, 81},
        LayoutCase{"il, shift on the C key", Qt::Key_C, Shift, 54, XShift, "C", {0x0CE1}, 67},
        // Where the layout cannot be asked (Wayland, the offscreen platform) the character counts.
        LayoutCase{"ara with no layout known, shift on the C key", Qt::Key_BraceRight, Shift, 54, XShift, "}",
                   {}, 221}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
      return "case" + std::to_string(info.index);
    });

// A letter that is the US letter of its key needs no layout: nothing is asked of the server.
TEST(LayoutKeyLookupTest, AUsLetterAsksNothing) {
  // The codes alone could not show that the lookup was used, since the Arabic keysym it returns on
  // the C key leads to 67 as well; only the count can.
  int asked = 0;
  const FirstLevelLookup layout = [&asked](std::uint32_t, std::uint32_t) -> std::uint32_t {
    ++asked;
    return 0x05C4;
  };
  const QKeyEvent plain(QEvent::KeyPress, Qt::Key_C, None, 54, 0, 0, "c");
  // Shift is given twice, as Qt's modifier and in the X state, as a real X event would carry it.
  const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_C, Shift, 54, 0, XShift, "C");
  EXPECT_EQ(VirtualKeyOf(plain, layout), 67);
  EXPECT_EQ(VirtualKeyOf(shifted, layout), 67);
  EXPECT_EQ(asked, 0);
  // A key that is no letter key asks nothing either.
  const QKeyEvent bracket(QEvent::KeyPress, Qt::Key_BraceRight, Shift, 35, 0, XShift, "}");
  // The same "}" with the same keysym gives 67 on keycode 54 in the table above. Here keycode 35
  // is the bracket's own key, so the character stands.
  EXPECT_EQ(VirtualKeyOf(bracket, layout), 221);
  // The count runs on over all three events.
  EXPECT_EQ(asked, 0);
}

struct ShiftCase {
  Qt::KeyboardModifiers modifiers;
  // The braces in the rows fill shift, ctrl, alt and super, in that order.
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
    // The key stays the same throughout, so only the modifiers can change the result.
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_A, c.modifiers, 38, 0, 0, "a");
    const ShiftState state = ShiftStateOf(event);
    // The modifiers are printed as a number to identify the row, and EXPECT lets the remaining
    // rows run after a failure.
    EXPECT_EQ(state.shift, c.expected.shift) << c.modifiers.toInt();
    EXPECT_EQ(state.ctrl, c.expected.ctrl) << c.modifiers.toInt();
    EXPECT_EQ(state.alt, c.expected.alt) << c.modifiers.toInt();
    EXPECT_EQ(state.super, c.expected.super) << c.modifiers.toInt();
    // Alt or the Windows key is enough, alone or with others; Shift and Ctrl by themselves are
    // not, so those keys stay with the program.
    EXPECT_EQ(HeldForTheDesktop(state), c.expected.alt || c.expected.super) << c.modifiers.toInt();
  }
}

}  // namespace
}  // namespace formkit
