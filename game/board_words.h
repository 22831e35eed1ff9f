// The board told in words, for a player who cannot see the map: which squares are solved and
// what they show, which one opens next, how many remain. Squares are numbered 1 to 12 in
// reading order, rows and columns from 1.
#pragma once

#include <cstdint>
#include <string>

#include "game/board.h"

// "square 3, row 1, column 3" for level 2.
std::string SquareName(std::int32_t level);

// One line: how many squares are solved and remain, and what opens next.
std::string BoardSummary(const BoardModel& board);

// The summary, then one line per row, each square with its state and, once solved, its text.
std::string DescribeBoard(const BoardModel& board);

// What a closed riddle of level 0 to 11 did to the board.
std::string ResultSentence(std::int32_t level, bool solved);
