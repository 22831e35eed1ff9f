// The mailbox between the map and the puzzle: four hidden labels of the puzzle window,
// whose captions carry the level, the cursor square and the result as text.
#pragma once

#include <string_view>

enum class HiddenLabel { Level, Row, Col, Success };

// The result is this exact lowercase word or it is not a success.
inline constexpr std::string_view SuccessYes = "yes";
inline constexpr std::string_view SuccessNo = "no";
