// The decimal text that carries numbers between the map and the puzzle.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/decimal_text.h"

TEST(DecimalText, RoundTripsAndRefusesWhatIsNotOneDecimalInteger) {
  for (std::int32_t value : {0, 1, 3, 13, -1, 2147483647, -2147483647 - 1})
    EXPECT_EQ(StrToInt(IntToStr(value)), value);
  EXPECT_EQ(StrToInt("+5"), 5);
  EXPECT_EQ(StrToInt("007"), 7);
  for (const char* text : {"", " 1", "1 ", "abc", "12a", "1.0", "2147483648", "-2147483649", "+",
                           "-", "+-1", "77x", "0x10"})
    EXPECT_EQ(StrToInt(text), std::nullopt) << '"' << text << '"';
}
