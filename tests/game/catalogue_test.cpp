// The riddle catalogue: every line byte for byte, every Braille line against an alphabet of
// its own, the answer keys, the finale and the fallback.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/catalogue.h"

namespace {

struct Level {
  std::int32_t level;
  PuzzleText lines;
};

// The riddles as the player must see them, trailing spaces included.
const std::vector<Level> ExpectedRiddles = {
    {0, {"⠁⠗⠊⠑⠎", "Aries is the first", "⠁⠗⠊⠑⠎ ⠊⠎ ⠞⠓⠑ ⠋⠊⠗⠎⠞", "Press a key", "⠏⠗⠑⠎⠎ ⠁ ⠅⠑⠽", "Press key A", "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠁"}},
    {1, {"⠞⠁⠥⠗⠥⠎", "Taurus second one", "⠞⠁⠥⠗⠥⠎ ⠎⠑⠉⠕⠝⠙ ⠕⠝⠑", "Press key T ", "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠞", "Clear the square", "⠉⠇⠑⠁⠗ ⠞⠓⠑ ⠎⠟⠥⠁⠗⠑"}},
    {2, {"⠛⠑⠍⠊⠝⠊", "Gemini means twins", "⠛⠑⠍⠊⠝⠊ ⠍⠑⠁⠝⠎ ⠞⠺⠊⠝⠎", "Press key G", "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠛", "No other key", "⠝⠕ ⠕⠞⠓⠑⠗ ⠅⠑⠽"}},
    {3, {"⠉⠁⠝⠉⠑⠗", "Cancer ", "⠉⠁⠝⠉⠑⠗  ", "Now you know", "⠝⠕⠺ ⠽⠕⠥ ⠅⠝⠕⠺", "what to do", "⠺⠓⠁⠞ ⠞⠕ ⠙⠕"}},
    {4, {"⠇⠑⠕", "", "", "Leo means lion", "⠇⠑⠕ ⠍⠑⠁⠝⠎ ⠇⠊⠕⠝", "Is a constellation", "⠊⠎ ⠁ ⠉⠕⠝⠎⠞⠑⠇⠇⠁⠞⠊⠕⠝"}},
    {5, {"⠧⠊⠗⠛⠕", "", "", "Ormel is a", "⠕⠗⠍⠑⠇ ⠊⠎ ⠁", "dwarf planet", "⠙⠺⠁⠗⠋ ⠏⠇⠁⠝⠑⠞"}},
    {6, {"⠇⠊⠃⠗⠁", "", "", "A fuse blew", "⠁ ⠋⠥⠎⠑ ⠃⠇⠑⠺", "Main power is out", "⠍⠁⠊⠝ ⠏⠕⠺⠑⠗ ⠊⠎ ⠕⠥⠞"}},
    {7, {"⠎⠉⠕⠗⠏⠊⠕", "", "", "Five ants are more", "⠋⠊⠧⠑ ⠁⠝⠞⠎ ⠁⠗⠑ ⠍⠕⠗⠑", "than four elephants", "⠞⠓⠁⠝ ⠋⠕⠥⠗ ⠑⠇⠑⠏⠓⠁⠝⠞⠎"}},
    {8, {"⠎⠁⠛⠊⠞⠞⠁⠗⠊⠥⠎    ", "", "", "", "⠕⠝⠇⠽ ⠓⠥⠍⠁⠝⠎ ⠁⠇⠇⠕⠺⠑⠙", "", "⠞⠕ ⠗⠑⠎⠞⠕⠗⠑ ⠏⠕⠺⠑⠗"}},
    {9, {"⠉⠁⠏⠗⠊⠉⠕⠗⠝   ", "", "", "", "⠽⠕⠥ ⠁⠗⠑ ⠓⠥⠍⠁⠝", "", "⠽⠕⠥ ⠉⠁⠝ ⠙⠕ ⠊⠞"}},
    {10, {"⠁⠟⠥⠁⠗⠊⠥⠎   ", "", "", "", "⠉⠕⠝⠛⠗⠁⠞⠥⠇⠁⠞⠊⠕⠝⠎", "", "⠁⠇⠍⠕⠎⠞ ⠙⠕⠝⠑"}},
    {11, {"⠏⠊⠎⠉⠑⠎  ", "", "", "", "⠝⠕⠺ ⠽⠕⠥ ⠅⠝⠕⠺", "", "⠞⠓⠑ ⠉⠕⠙⠑ ⠊⠎ ⠃⠗⠁⠊⠇⠇⠑"}},
};

// Standard English Braille, uncontracted: the raised dots of each letter.
const std::map<char, std::string> BrailleDots = {
    {'a', "1"},    {'b', "12"},   {'c', "14"},    {'d', "145"},  {'e', "15"},  {'f', "124"},
    {'g', "1245"}, {'h', "125"},  {'i', "24"},    {'j', "245"},  {'k', "13"},  {'l', "123"},
    {'m', "134"},  {'n', "1345"}, {'o', "135"},   {'p', "1234"}, {'q', "12345"}, {'r', "1235"},
    {'s', "234"},  {'t', "2345"}, {'u', "136"},   {'v', "1236"}, {'w', "2456"}, {'x', "1346"},
    {'y', "13456"}, {'z', "1356"},
};

// Encodes three bytes, which is right only from U+0800 to U+FFFF; the Braille cells used here lie
// well inside. U+2801, the letter a, becomes E2 A0 81.
std::string Utf8(char32_t codePoint) {
  std::string bytes;
  bytes += static_cast<char>(0xE0 | (codePoint >> 12));
  bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
  return bytes;
}

// Letter by letter, lower case, spaces kept: U+2800 plus 2^(d-1) for every raised dot d.
std::string Transcribe(const std::string& english) {
  std::string braille;
  for (char letter : english) {
    // A space stays the one-byte ASCII space, as in the riddles, and does not become the empty
    // cell U+2800.
    if (letter == ' ') {
      braille += ' ';
      continue;
    }
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF. Only letters and spaces may be passed in: the table lookup below throws for
    // anything else.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    char32_t cell = 0x2800;
    // For r, dots 1235, this adds 1 + 2 + 4 + 16 = 23, giving U+2817. Adding works like setting
    // bits because no letter lists a dot twice.
    for (char dot : BrailleDots.at(lower)) cell += 1u << (dot - '1');
    braille += Utf8(cell);
  }
  return braille;
}

// Works on its own copy and removes ordinary spaces at the end only; those between words stay.
std::string WithoutTrailingSpaces(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Indexed by level. These names are written out separately from the catalogue, so the top lines
// and the answer keys are checked against something other than the catalogue's own data.
const char* const Signs[RiddleCount] = {"aries",       "taurus",    "gemini",   "cancer",
                                        "leo",         "virgo",     "libra",    "scorpio",
                                        "sagittarius", "capricorn", "aquarius", "pisces"};

}  // namespace

TEST(Catalogue, EveryRiddleLineByteForByte) {
  // The loop walks the expected table, so without this check a riddle left out of the table would
  // simply go untested.
  ASSERT_EQ(ExpectedRiddles.size(), static_cast<std::size_t>(RiddleCount));
  for (const Level& expected : ExpectedRiddles)
    for (int line = 0; line < LinesPerLevel; ++line)
      EXPECT_EQ(PuzzleLines(expected.level)[line], expected.lines[line])
          << "level " << expected.level << " line " << line + 1;
}

TEST(Catalogue, TopLineIsTheSignInBrailleWithItsTrailingSpaces) {
  // Indexed by level: only the last four signs carry spaces, four after level 8, three after 9 and
  // 10, two after 11.
  const int trailingSpaces[RiddleCount] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 3, 2};
  for (std::int32_t level = 0; level < RiddleCount; ++level)
    EXPECT_EQ(PuzzleLines(level)[0],
              Transcribe(Signs[level]) + std::string(trailingSpaces[level], ' '))
        << "level " << level;
}

TEST(Catalogue, EachBrailleLineTranscribesTheEnglishLineAboveIt) {
  // Levels 0 to 7 pair an English line with its Braille; only trailing spaces may differ,
  // and only where the riddles were written so.
  for (std::int32_t level = 0; level < 8; ++level) {
    const PuzzleText& lines = PuzzleLines(level);
    for (int english = 1; english < LinesPerLevel; english += 2) {
      // Levels 4 to 7 have no first pair, so there is nothing to transcribe.
      if (lines[english].empty()) continue;
      EXPECT_EQ(WithoutTrailingSpaces(lines[english + 1]),
                Transcribe(WithoutTrailingSpaces(lines[english])))
          << "level " << level << " line " << english + 2;
    }
  }
  // The comparison above trims both sides, so the exact spaces are checked here. Level 3 has one
  // space after the English word but two after the Braille, and level 1 has a space after the
  // English line only.
  EXPECT_EQ(PuzzleLines(3)[2], Transcribe("cancer") + "  ");
  EXPECT_EQ(PuzzleLines(1)[3], "Press key T ");
  EXPECT_EQ(PuzzleLines(1)[4], Transcribe("press key t"));
}

TEST(Catalogue, LateRiddlesAreBrailleOnly) {
  const struct { std::int32_t level; const char* fifth; const char* seventh; } cases[] = {
      {8, "only humans allowed", "to restore power"},
      {9, "you are human", "you can do it"},
      {10, "congratulations", "almost done"},
      {11, "now you know", "the code is braille"},
  };
  for (const auto& c : cases) {
    const PuzzleText& lines = PuzzleLines(c.level);
    EXPECT_EQ(lines[4], Transcribe(c.fifth)) << c.level;
    EXPECT_EQ(lines[6], Transcribe(c.seventh)) << c.level;
    // Indexes 1, 3 and 5 would hold English, so a late riddle gives no help in plain letters.
    // Index 2, the first Braille line, is empty as well.
    for (int empty : {1, 2, 3, 5}) EXPECT_TRUE(lines[empty].empty()) << c.level;
  }
  EXPECT_EQ(PuzzleLines(11)[4], PuzzleLines(3)[4]);
  // Eleven cells and four spaces, three bytes a cell.
  EXPECT_EQ(PuzzleLines(8)[0].size(), 37u);
}

TEST(Catalogue, AnswerKeyIsTheSignsFirstLetter) {
  for (std::int32_t level = 0; level < RiddleCount; ++level) {
    const auto key = static_cast<std::uint16_t>(std::toupper(Signs[level][0]));
    EXPECT_EQ(AnswerKey(level), key) << level;
    // Trying every one-byte code shows that the right key is accepted and also that it is the only
    // one among them.
    for (std::uint16_t other = 0; other < 256; ++other)
      EXPECT_EQ(IsAnswerKey(level, other), other == key) << level << " key " << other;
  }
  // Lower-case codes and codes beyond a byte are other keys.
  EXPECT_FALSE(IsAnswerKey(0, 'a'));
  // 321 has 65, the code of 'A', in its low byte, so a comparison cut down to one byte would
  // wrongly accept it.
  EXPECT_FALSE(IsAnswerKey(0, 65 + 256));
}

TEST(Catalogue, FourPairsOfLevelsShareAKey) {
  // By first letter the pairs are A, C, L and S. The same key being right at two levels is
  // intended, so a key alone does not tell which level it solves.
  const std::pair<std::int32_t, std::int32_t> pairs[] = {{0, 10}, {3, 9}, {4, 6}, {7, 8}};
  for (auto [first, second] : pairs) {
    EXPECT_EQ(AnswerKey(first), AnswerKey(second));
    EXPECT_TRUE(IsAnswerKey(second, *AnswerKey(first)));
  }
}

TEST(Catalogue, NoKeySolvesTheFinaleOrALevelWithoutEntry) {
  // Covers the gap at 12, the finale at 13, the level after it, and both ends of the integer
  // range. The smallest value is written as a subtraction because 2147483648 does not fit in an
  // int before it is negated.
  for (std::int32_t level : {12, 13, 14, -1, -2147483647 - 1, 2147483647}) {
    EXPECT_EQ(AnswerKey(level), std::nullopt) << level;
    // The counter is wider than a key on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end. ASSERT stops at the first wrong key instead of reporting thousands.
    for (std::uint32_t key = 0; key <= 0xFFFF; ++key)
      ASSERT_FALSE(IsAnswerKey(level, static_cast<std::uint16_t>(key))) << level << " " << key;
  }
}

TEST(Catalogue, FinaleLinesAndColours) {
  const PuzzleText finale = {"Well done! ",         "Power and colors", "successfully restored.",
                             "Code deciphered.",    "Nothing more to do.", "Press any key",
                             "to exit program."};
  EXPECT_EQ(PuzzleLines(FinaleLevel), finale);
  const auto blue = FinaleInk::Blue, green = FinaleInk::Green, red = FinaleInk::Red;
  // Blue, green and red repeat in that order, so the seventh line starts a third round and is blue
  // again.
  const std::array<FinaleInk, LinesPerLevel> colours = {blue, green, red, blue, green, red, blue};
  EXPECT_EQ(FinaleLineColours, colours);
}

TEST(Catalogue, EveryOtherLevelGetsTheFallbackLines) {
  const PuzzleText fallback = {"Pel Fel", "Heya", "hipp", "happ", "hopp", "topp", "galopp"};
  // 13 is left out because it is the finale, while 12 and 14 on either side of it must fall back.
  // The negative and extreme levels check that the lookup does not use an unchecked level as an
  // index.
  for (std::int32_t level : {12, 14, 100, -1, -13, -2147483647 - 1, 2147483647})
    EXPECT_EQ(PuzzleLines(level), fallback) << level;
}
