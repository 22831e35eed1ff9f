// The twelve riddles, their answer keys and the finale: the content of the game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr int LinesPerLevel = 7;
inline constexpr std::int32_t RiddleCount = 12;  // levels 0 to 11
inline constexpr std::int32_t FinaleLevel = 13;

using PuzzleText = std::array<std::string, LinesPerLevel>;

// Seven UTF-8 lines, top line first; empty where a riddle shows none. Levels 0 to 11 are
// riddles, 13 the finale, and every other level gets the fallback lines.
const PuzzleText& PuzzleLines(std::int32_t level);

// The virtual-key code that solves a riddle (the upper-case letter), none outside 0 to 11.
std::optional<std::uint16_t> AnswerKey(std::int32_t level);

// Shift and the other modifiers play no part: only the key code is compared.
bool IsAnswerKey(std::int32_t level, std::uint16_t key);

// The inks of the finale; the screen that draws them picks the colours.
enum class FinaleInk { Blue, Green, Red };

// The finale's seven lines cycle blue, green, red from the top.
extern const std::array<FinaleInk, LinesPerLevel> FinaleLineColours;
