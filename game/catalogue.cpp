// The riddle catalogue. Line 1 names a zodiac sign in Braille; the answer is its first letter.
#include "game/catalogue.h"

namespace {

// The level is the index, here and in AnswerKeys, so a riddle moved here must move there too. The
// first line is the Braille clue; after it come three pairs, a printed line and the same words in
// Braille. Help fades as the levels rise: from level 4 the first pair is empty, and from level 8
// the printed halves of the other two are empty as well. Empty strings hold their places, so each
// line keeps its position among the seven.
const std::array<PuzzleText, RiddleCount> Riddles = {{
    {{ // level 0
        "⠁⠗⠊⠑⠎",
        "Aries is the first",
        "⠁⠗⠊⠑⠎ ⠊⠎ ⠞⠓⠑ ⠋⠊⠗⠎⠞",
        "Press a key",
        "⠏⠗⠑⠎⠎ ⠁ ⠅⠑⠽",
        "Press key A",
        "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠁",
    }},
    {{ // level 1
        "⠞⠁⠥⠗⠥⠎",
        "Taurus second one",
        "⠞⠁⠥⠗⠥⠎ ⠎⠑⠉⠕⠝⠙ ⠕⠝⠑",
        "Press key T ",
        "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠞",
        "Clear the square",
        "⠉⠇⠑⠁⠗ ⠞⠓⠑ ⠎⠟⠥⠁⠗⠑",
    }},
    {{ // level 2
        "⠛⠑⠍⠊⠝⠊",
        "Gemini means twins",
        "⠛⠑⠍⠊⠝⠊ ⠍⠑⠁⠝⠎ ⠞⠺⠊⠝⠎",
        "Press key G",
        "⠏⠗⠑⠎⠎ ⠅⠑⠽ ⠛",
        "No other key",
        "⠝⠕ ⠕⠞⠓⠑⠗ ⠅⠑⠽",
    }},
    {{ // level 3
        "⠉⠁⠝⠉⠑⠗",
        "Cancer ",
        "⠉⠁⠝⠉⠑⠗  ",
        "Now you know",
        "⠝⠕⠺ ⠽⠕⠥ ⠅⠝⠕⠺",
        "what to do",
        "⠺⠓⠁⠞ ⠞⠕ ⠙⠕",
    }},
    {{ // level 4
        "⠇⠑⠕",
        "",
        "",
        "Leo means lion",
        "⠇⠑⠕ ⠍⠑⠁⠝⠎ ⠇⠊⠕⠝",
        "Is a constellation",
        "⠊⠎ ⠁ ⠉⠕⠝⠎⠞⠑⠇⠇⠁⠞⠊⠕⠝",
    }},
    {{ // level 5
        "⠧⠊⠗⠛⠕",
        "",
        "",
        "Ormel is a",
        "⠕⠗⠍⠑⠇ ⠊⠎ ⠁",
        "dwarf planet",
        "⠙⠺⠁⠗⠋ ⠏⠇⠁⠝⠑⠞",
    }},
    {{ // level 6
        "⠇⠊⠃⠗⠁",
        "",
        "",
        "A fuse blew",
        "⠁ ⠋⠥⠎⠑ ⠃⠇⠑⠺",
        "Main power is out",
        "⠍⠁⠊⠝ ⠏⠕⠺⠑⠗ ⠊⠎ ⠕⠥⠞",
    }},
    {{ // level 7
        "⠎⠉⠕⠗⠏⠊⠕",
        "",
        "",
        "Five ants are more",
        "⠋⠊⠧⠑ ⠁⠝⠞⠎ ⠁⠗⠑ ⠍⠕⠗⠑",
        "than four elephants",
        "⠞⠓⠁⠝ ⠋⠕⠥⠗ ⠑⠇⠑⠏⠓⠁⠝⠞⠎",
    }},
    {{ // level 8
        "⠎⠁⠛⠊⠞⠞⠁⠗⠊⠥⠎    ",
        "",
        "",
        "",
        "⠕⠝⠇⠽ ⠓⠥⠍⠁⠝⠎ ⠁⠇⠇⠕⠺⠑⠙",
        "",
        "⠞⠕ ⠗⠑⠎⠞⠕⠗⠑ ⠏⠕⠺⠑⠗",
    }},
    {{ // level 9
        "⠉⠁⠏⠗⠊⠉⠕⠗⠝   ",
        "",
        "",
        "",
        "⠽⠕⠥ ⠁⠗⠑ ⠓⠥⠍⠁⠝",
        "",
        "⠽⠕⠥ ⠉⠁⠝ ⠙⠕ ⠊⠞",
    }},
    {{ // level 10
        "⠁⠟⠥⠁⠗⠊⠥⠎   ",
        "",
        "",
        "",
        "⠉⠕⠝⠛⠗⠁⠞⠥⠇⠁⠞⠊⠕⠝⠎",
        "",
        "⠁⠇⠍⠕⠎⠞ ⠙⠕⠝⠑",
    }},
    {{ // level 11
        "⠏⠊⠎⠉⠑⠎  ",
        "",
        "",
        "",
        "⠝⠕⠺ ⠽⠕⠥ ⠅⠝⠕⠺",
        "",
        "⠞⠓⠑ ⠉⠕⠙⠑ ⠊⠎ ⠃⠗⠁⠊⠇⠇⠑",
    }},
}};

// Aries to Pisces, in the zodiac's order.
constexpr std::array<std::uint16_t, RiddleCount> AnswerKeys = {'A', 'T', 'G', 'C', 'L', 'V',
                                                               'L', 'S', 'S', 'C', 'A', 'P'};

// Matched by position with FinaleLineColours: "Well done! " is blue, "Power and colors" green, and
// so on down.
const PuzzleText Finale = {
    "Well done! ",     "Power and colors", "successfully restored.", "Code deciphered.",
    "Nothing more to do.", "Press any key", "to exit program.",
};

// Reached by level 12, which lies between the last riddle and the finale, and by levels below 0 or
// above 13.
const PuzzleText Fallback = {"Pel Fel", "Heya", "hipp", "happ", "hopp", "topp", "galopp"};

// Guards the indexing of both tables; the casts to size_t would turn a negative level into a huge
// index.
bool IsRiddle(std::int32_t level) { return level >= 0 && level < RiddleCount; }

}  // namespace

const std::array<FinaleInk, LinesPerLevel> FinaleLineColours = {
    FinaleInk::Blue, FinaleInk::Green, FinaleInk::Red, FinaleInk::Blue,
    FinaleInk::Green, FinaleInk::Red, FinaleInk::Blue,
};

// The reference points to a table that lives as long as the program, so callers may keep it and
// need not copy the lines.
const PuzzleText& PuzzleLines(std::int32_t level) {
  if (IsRiddle(level)) return Riddles[static_cast<std::size_t>(level)];
  if (level == FinaleLevel) return Finale;
  return Fallback;
}

// The finale and the fallback have no answer, which the empty result tells apart from any real key
// code.
std::optional<std::uint16_t> AnswerKey(std::int32_t level) {
  if (!IsRiddle(level)) return std::nullopt;
  return AnswerKeys[static_cast<std::size_t>(level)];
}

bool IsAnswerKey(std::int32_t level, std::uint16_t key) {
  // The empty case is tested before the value is read, so outside the riddles no key is right. For
  // level 6 the answer is 'L' (76): key 76 matches, while 108, the code of a small l, does not.
  const auto answer = AnswerKey(level);
  return answer && *answer == key;
}
