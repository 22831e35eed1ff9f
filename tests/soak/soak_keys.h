// The keys the soak presses, each with the virtual-key code a Windows program would see for
// it on a US keyboard (the number the welcome window then shows as its caption).
#pragma once

#include <Qt>
#include <cstdint>
#include <vector>

struct SoakKey {
  Qt::Key key;
  std::uint16_t code;  // 0: a key that has no code of its own
};

// Every key a player could reach: letters, digits, function keys, arrows and the editing
// block, modifiers alone, punctuation, and a few media keys that carry no code.
inline const std::vector<SoakKey>& AllSoakKeys() {
  static const std::vector<SoakKey> keys = [] {
    std::vector<SoakKey> all;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) all.push_back({Qt::Key(k), std::uint16_t(k)});
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) all.push_back({Qt::Key(k), std::uint16_t(k)});
    for (int n = 0; n < 24; ++n) all.push_back({Qt::Key(Qt::Key_F1 + n), std::uint16_t(112 + n)});
    const SoakKey others[] = {
        {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},      {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},      {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
        {Qt::Key_Backspace, 8},   {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},        {Qt::Key_AltGr, 18},      {Qt::Key_Meta, 91},
        {Qt::Key_Menu, 93},       {Qt::Key_CapsLock, 20},   {Qt::Key_NumLock, 144},
        {Qt::Key_ScrollLock, 145}, {Qt::Key_Pause, 19},     {Qt::Key_Print, 44},
        {Qt::Key_Left, 37},       {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
        {Qt::Key_Down, 40},       {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},        {Qt::Key_Home, 36},       {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46},     {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},
        {Qt::Key_Comma, 188},     {Qt::Key_Minus, 189},     {Qt::Key_Period, 190},
        {Qt::Key_Slash, 191},     {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219},
        {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
        {Qt::Key_VolumeUp, 0},    {Qt::Key_MediaPlay, 0},   {Qt::Key_F25, 0},
    };
    all.insert(all.end(), std::begin(others), std::end(others));
    return all;
  }();
  return keys;
}

// The keys the game listens for: forward, back, tips, clear, and the answer letters.
inline const std::vector<SoakKey>& FavouredSoakKeys() {
  static const std::vector<SoakKey> keys = {
      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_T, 'T'},
      {Qt::Key_C, 'C'},     {Qt::Key_A, 'A'},    {Qt::Key_G, 'G'},     {Qt::Key_L, 'L'},
      {Qt::Key_V, 'V'},     {Qt::Key_S, 'S'},    {Qt::Key_P, 'P'},
  };
  return keys;
}
