// Texts and key codes that every window of the game uses.
#pragma once

#include "formkit/formkit.h"

// Caption, fonts with point sizes, design size and key codes, kept as inline constants so that
// each including file shares one value.
inline constexpr const char* GameCaption = "Dark Ormel";
inline constexpr const char* DrawingFont = "Courier New";
inline constexpr const char* MenuFont = "Nimbus Mono PS";
inline constexpr int DrawingFontPoints = 32;
inline constexpr int MenuFontPoints = 14;
inline constexpr int DesignWidth = 640;
inline constexpr int DesignHeight = 480;

inline constexpr formkit::VirtualKey KeyEnter = 13;
inline constexpr formkit::VirtualKey KeyEscape = 27;
// Letter keys are compared by their capital's character code: 67 for C.
inline constexpr formkit::VirtualKey KeyC = 'C';
inline constexpr formkit::VirtualKey KeyT = 'T';
