// Page keys to the kit's key presses.
#include "formkit/web/page_keys.h"

namespace formkit::web {

namespace {

// Whether a character is a letter of a script other than Latin: the layout's letters there are
// not the ones a riddle names, so the key counts by its place, as the Linux build does on X.
// Latin is ASCII, Latin-1 and the Latin extensions; punctuation and symbols are no letters.
bool OfAnotherScript(int c) {
  if (c < 0x370) return false;                      // ASCII, Latin-1, Latin Extended-A and -B, IPA
  if (c >= 0x1E00 && c <= 0x1EFF) return false;     // Latin Extended Additional
  if (c >= 0x2000 && c <= 0x2BFF) return false;     // punctuation, symbols, arrows
  if (c >= 0x2C60 && c <= 0x2C7F) return false;     // Latin Extended-C
  if (c >= 0x3000 && c <= 0x303F) return false;     // CJK punctuation
  if (c >= 0xA720 && c <= 0xA7FF) return false;     // Latin Extended-D
  if (c >= 0xAB30 && c <= 0xAB6F) return false;     // Latin Extended-E
  if (c >= 0xFB00 && c <= 0xFB06) return false;     // Latin ligatures
  if (c >= 0xFF00 && c <= 0xFF5E) return false;     // full-width ASCII
  return true;
}

}  // namespace

KeyPress PageKeyPress(int keyCode, int place, int location, int character, int modifiers, bool repeat) {
  KeyPress press;
  const bool letterPlace = place >= 'A' && place <= 'Z';
  if (letterPlace && OfAnotherScript(character))
    press.key = VirtualKey(place);
  else
    press.key = VirtualKey(keyCode > 0 && keyCode < 256 ? keyCode : place);
  // Left and right Shift (or Enter and the keypad's) are different keys held; a key with no
  // place known counts by its code.
  if (place > 0)
    press.physical = std::uint32_t(place) | (std::uint32_t(location) << 8);
  else if (press.key != 0)
    press.physical = 0x10000u | press.key;
  press.autoRepeat = repeat;
  press.shift = {.shift = (modifiers & 1) != 0, .ctrl = (modifiers & 2) != 0, .alt = (modifiers & 4) != 0,
                 .super = (modifiers & 8) != 0};
  return press;
}

}  // namespace formkit::web
