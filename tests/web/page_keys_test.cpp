// The browser's key records as the kit takes them, row by row: the key code stands on Latin
// layouts, a letter of another script counts by its place, Shift and the held keys' places.
// Runs under Node.js (the build's emulator), without a page.
#include <cstdio>

#include "formkit/web/page_keys.h"

namespace {

using formkit::web::PageKeyPress;

struct Row {
  const char* what;
  int keyCode, place, location, character, modifiers;
  int key;  // the virtual-key code the kit should get
};

constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;

// Key codes and places as Chromium 156 reports them (Firefox where said).
constexpr Row kRows[] = {
    {"US A", 65, 65, 0, 'a', 0, 65},
    {"US Shift+A", 65, 65, 0, 'A', kShift, 65},
    {"Enter", 13, 13, 0, 0, 0, 13},
    {"Escape", 27, 27, 0, 0, 0, 27},
    {"Shift alone", 16, 16, 1, 0, kShift, 16},
    {"French A key (code KeyQ, letter a): the letter printed", 65, 81, 0, 'a', 0, 65},
    {"French Q key (code KeyA, letter q)", 81, 65, 0, 'q', 0, 81},
    {"French 2 key, e acute: a Latin letter keeps its code", 50, 50, 0, 0xE9, 0, 50},
    {"Russian A key, ef", 65, 65, 0, 0x0444, 0, 65},
    {"Russian A key, ef, where the browser gives no code (Firefox)", 0, 65, 0, 0x0444, 0, 65},
    {"Russian A key, capital ef, under a code of the layout's own", 219, 65, 0, 0x0424, kShift, 65},
    {"Greek C key, psi, under a code of the layout's own", 222, 67, 0, 0x03C8, 0, 67},
    {"Hebrew T key, aleph", 84, 84, 0, 0x05D0, 0, 84},
    {"Euro sign on a letter place keeps its code", 69, 69, 0, 0x20AC, kAlt | kCtrl, 69},
    {"A digit with another script's letter is no letter place", 49, 49, 0, 0x0444, 0, 49},
};

int failures = 0;

void Expect(bool ok, const char* what, const char* detail) {
  if (ok) return;
  ++failures;
  std::printf("FAILED: %s: %s\n", what, detail);
}

}  // namespace

int main() {
  for (const Row& row : kRows) {
    const formkit::KeyPress press =
        PageKeyPress(row.keyCode, row.place, row.location, row.character, row.modifiers, false);
    char detail[96];
    std::snprintf(detail, sizeof detail, "key %d, expected %d", int(press.key), row.key);
    Expect(press.key == row.key, row.what, detail);
    Expect(press.shift.shift == ((row.modifiers & kShift) != 0), row.what, "Shift state");
    Expect(press.shift.alt == ((row.modifiers & kAlt) != 0), row.what, "Alt state");
    Expect(press.physical != 0, row.what, "no physical key");
  }
  // Held keys are told apart by place: both Shifts, and Enter from the keypad's Enter.
  const auto left = PageKeyPress(16, 16, 1, 0, kShift, false), right = PageKeyPress(16, 16, 2, 0, kShift, false);
  Expect(left.physical != right.physical, "left and right Shift", "the same physical key");
  Expect(PageKeyPress(13, 13, 0, 0, 0, false).physical != PageKeyPress(13, 13, 3, 0, 0, false).physical,
         "Enter and the keypad's Enter", "the same physical key");
  // A repeat is marked; Meta is the Windows key; Ctrl is Ctrl.
  const auto held = PageKeyPress(66, 66, 0, 'b', kMeta | kCtrl, true);
  Expect(held.autoRepeat, "a held key's repeat", "not marked");
  Expect(held.shift.super && held.shift.ctrl && !held.shift.shift, "Meta and Ctrl", "wrong shift state");
  // A key the browser names by no place still has a physical code, so its repeats are known.
  Expect(PageKeyPress(173, 0, 0, 0, 0, false).physical != 0, "a key with no place", "no physical key");
  std::printf("%d rows, %d failure(s)\n", int(sizeof kRows / sizeof kRows[0]), failures);
  return failures == 0 ? 0 : 1;
}
