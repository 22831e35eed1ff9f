// The arithmetic every screen's layout shares: the layout unit, margins, design lengths,
// truncation, rounding and horizontal centring.
#pragma once

#include <cstdint>

// The layout unit at a display density: 4 at 96 pixels per inch, 5 at 120, 6 at 144.
std::int32_t ScaleUnitFor(std::int32_t pixelsPerInch);

// Margin between a window's edge and its picture, and the step of most spacings.
inline constexpr std::int32_t MarginFactor = 3;
constexpr std::int32_t MarginOf(std::int32_t scaleUnit) { return MarginFactor * scaleUnit; }

// Floating-point results become integers toward zero unless a layout rule says otherwise.
std::int32_t Trunc(double value);

// Round to nearest, halves to even (34.5 -> 34, 35.5 -> 36).
std::int32_t Round(double value);

// A length designed at 96 pixels per inch, applied at the current layout unit.
std::int32_t DesignLength(std::int32_t designPixels, std::int32_t scaleUnit);

// Offset that centres a text of textWidth in an area of areaWidth (across or down).
std::int32_t CentredOffset(std::int32_t areaWidth, std::int32_t textWidth);
