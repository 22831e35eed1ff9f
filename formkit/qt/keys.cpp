// Qt key events to Windows virtual-key codes, by tables.
#include "formkit/qt/keys.h"

// The XKB protocol header names a field 'explicit', a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QChar>
#include <QGuiApplication>
#include <qguiapplication_platform.h>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace formkit {

namespace {

using Pair = std::pair<int, VirtualKey>;

template <std::size_t N>
VirtualKey Find(const Pair (&table)[N], int from) {
  for (const auto& [key, code] : table)
    if (key == from) return code;
  return 0;
}

// Keys with a code of their own, whatever the layout.
constexpr Pair kNamedKeys[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},      {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},
    {Qt::Key_AltGr, 18},      {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},        {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},       {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},       {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},     {Qt::Key_Meta, 91},       {Qt::Key_Super_L, 91},
    {Qt::Key_Super_R, 92},    {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

// The arithmetic keys of the numeric keypad.
constexpr Pair kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

// US punctuation keys, unshifted and shifted alike, and the shifted digit row.
constexpr Pair kPunctuationKeys[] = {
    {Qt::Key_Semicolon, 186},   {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},        {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},       {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},     {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},   {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},   {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},    {Qt::Key_Exclam, 49},      {Qt::Key_At, 50},
    {Qt::Key_NumberSign, 51},   {Qt::Key_Dollar, 52},      {Qt::Key_Percent, 53},
    {Qt::Key_AsciiCircum, 54},  {Qt::Key_Ampersand, 55},   {Qt::Key_Asterisk, 56},
    {Qt::Key_ParenLeft, 57},    {Qt::Key_ParenRight, 48},
};

// Where the keys sit: X11 keycodes (evdev + 8) of a US keyboard. Only used when Qt's key
// says nothing a US keyboard would, e.g. a Cyrillic letter or an AZERTY digit-row symbol.
constexpr Pair kLetterPositions[] = {
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
};

constexpr Pair kDigitPositions[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'},
    {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'}, {19, '0'},
};

constexpr Pair kPunctuationPositions[] = {
    {20, 189}, {21, 187}, {34, 219}, {35, 221}, {47, 186}, {48, 222},
    {49, 192}, {51, 220}, {59, 188}, {60, 190}, {61, 191},
};

// Whether an X keysym is a character of a script other than Latin: the old keysym blocks of
// Katakana, Arabic, Cyrillic, Greek, Hebrew, Thai and Hangul, or a Unicode keysym of a letter
// or a vowel sign of another script (Georgian, the Indian scripts).
bool OfAnotherScript(std::uint32_t keysym) {
  if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
    const char32_t character = keysym - 0x01000000;
    const QChar::Script script = QChar::script(character);
    return (QChar::isLetter(character) || QChar::isMark(character)) && script != QChar::Script_Latin &&
           script != QChar::Script_Common && script != QChar::Script_Inherited;
  }
  switch (keysym >> 8) {
    case 0x04: case 0x05: case 0x06: case 0x07: case 0x0C: case 0x0D: case 0x0E: return true;
  }
  return false;
}

// XKB's rule for a group the key does not have: wrapped round, clamped, or sent to one group.
std::uint32_t GroupOfKey(std::uint32_t group, std::uint32_t groups, std::uint8_t groupInfo) {
  if (group < groups) return group;
  switch (groupInfo & 0xC0) {
    case 0x40: return groups - 1;
    case 0x80: {
      const std::uint32_t target = (groupInfo >> 4) & 0x03;
      return target < groups ? target : 0;
    }
  }
  return group % groups;
}

// Asks the X server for the key's symbols: a round trip, made only for a letter key whose
// character is neither of another script nor the US letter, so that a layout changed while
// the game runs is read as it is now. Qt 6.4 tells a key's character with Shift and Caps Lock
// applied, never the layout's first level (Arabic's shifted C is '}'): e2e.layouts.ara_shift
// and ru_shift show it. Wayland hands Qt no such map, so there a key is what Qt says.
std::uint32_t XFirstLevel(std::uint32_t keycode, std::uint32_t group) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection || keycode < 8 || keycode > 255) return 0;
  // An error is taken here, not left for Qt to report: the key then counts by its character.
  xcb_generic_error_t* error = nullptr;
  xcb_xkb_get_map_reply_t* reply = xcb_xkb_get_map_reply(
      connection,
      xcb_xkb_get_map(connection, XCB_XKB_ID_USE_CORE_KBD, 0, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0,
                      xcb_keycode_t(keycode), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
      &error);
  std::free(error);
  if (!reply) return 0;  // no XKB, or the display is gone
  std::uint32_t keysym = 0;
  if ((reply->present & XCB_XKB_MAP_PART_KEY_SYMS) && reply->nKeySyms == 1) {
    xcb_xkb_get_map_map_t map{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(reply), reply->nTypes, reply->nKeySyms,
                               reply->nKeyActions, reply->totalActions, reply->totalKeyBehaviors,
                               reply->virtualMods, reply->totalKeyExplicit, reply->totalModMapKeys,
                               reply->totalVModMapKeys, reply->present, &map);
    const xcb_xkb_key_sym_map_t* symbols = map.syms_rtrn;
    const std::uint32_t groups = symbols ? symbols->groupInfo & 0x0Fu : 0;
    if (groups > 0 && symbols->width > 0) {
      const std::uint32_t at = GroupOfKey(group, groups, symbols->groupInfo) * symbols->width;
      if (at < symbols->nSyms) keysym = xcb_xkb_key_sym_map_syms(symbols)[at];
    }
  }
  std::free(reply);
  return keysym;
}

// The layout group a key event was typed in: on X, bits 13 and 14 of the event's state.
std::uint32_t GroupOf(const QKeyEvent& event) { return (event.nativeModifiers() >> 13) & 0x03u; }

}  // namespace

VirtualKey VirtualKeyOf(const QKeyEvent& event) { return VirtualKeyOf(event, XFirstLevel); }

VirtualKey VirtualKeyOf(const QKeyEvent& event, const FirstLevelLookup& firstLevel) {
  const int key = event.key();
  const int position = int(event.nativeScanCode());  // 0 where the platform gives none
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  // A character beyond ASCII (another alphabet, an accented letter) is known by position.
  const bool foreign = key > 0x7F && key < Qt::Key_Escape;

  // A letter key of a layout whose letter there is of another script is the US letter of its
  // place, whatever Shift or Caps Lock make of it: Arabic's shifted C is '}', which the key's
  // character alone would take for the US ']' key. Latin layouts keep the letter they print.
  if (const VirtualKey place = Find(kLetterPositions, position); place && !foreign && key != place) {
    if (OfAnotherScript(firstLevel(std::uint32_t(position), GroupOf(event)))) return place;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return VirtualKey(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return VirtualKey((keypad ? 96 : 48) + key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VirtualKey(112 + key - Qt::Key_F1);
  if (const VirtualKey code = Find(kNamedKeys, key)) return code;
  if (keypad) {
    if (const VirtualKey code = Find(kKeypadKeys, key)) return code;
  }
  // Not a letter or digit by Qt's reckoning: a digit-row key is still its digit.
  if (const VirtualKey code = Find(kDigitPositions, position)) return code;
  if (foreign || key == 0 || key == Qt::Key_unknown) {
    if (const VirtualKey code = Find(kLetterPositions, position)) return code;
    if (const VirtualKey code = Find(kPunctuationPositions, position)) return code;
  }
  return Find(kPunctuationKeys, key);
}

ShiftState ShiftStateOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // Qt calls the Windows keys Meta.
  return ShiftState{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                    modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::MetaModifier)};
}

KeyPress KeyPressOf(const QKeyEvent& event) {
  return {.key = VirtualKeyOf(event), .physical = event.nativeScanCode(),
          .autoRepeat = event.isAutoRepeat(), .shift = ShiftStateOf(event)};
}

}  // namespace formkit
