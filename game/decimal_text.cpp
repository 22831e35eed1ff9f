// Decimal text of 32-bit integers.
#include "game/decimal_text.h"

#include <charconv>

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

std::optional<std::int32_t> StrToInt(std::string_view text) {
  // from_chars takes a minus sign but no plus sign; a plus must be followed by a digit.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}
