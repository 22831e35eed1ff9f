#!/usr/bin/env bash
# Answers are keys, whatever the keyboard layout: on Latin layouts the key printed with the
# answer's letter, on others the key at the place of that letter on a US keyboard.
# Each row: layout, the keysym on the A key and its keycode, the same for T, and a keysym on
# another key that must not solve level 0.
TEST_NAME="layouts ${3:-}"
source "$(dirname "$0")/harness.sh"

# evdev keycodes: 38 is the key where US has A, 24 where US has Q, 28 where US has T.
table=(
  "us a 38 t 28 q"
  "de a 38 t 28 q"
  "fr a 24 t 28 q"            # AZERTY: A is where US has Q; the key where US has A types q
  "ru Cyrillic_ef 38 Cyrillic_ie 28 Cyrillic_a"   # Cyrillic a sits on the F key
  "gr Greek_alpha 38 Greek_tau 28 Greek_sigma"
)
row=""
for candidate in "${table[@]}"; do [[ ${candidate%% *} == "$CASE" ]] && row=$candidate; done
[[ -n $row ]] || fail "no such layout case: $CASE"
read -r layout key_a code_a key_t code_t wrong <<<"$row"

set_layout "$layout"
for pair in "$key_a $code_a" "$key_t $code_t"; do
  read -r keysym code <<<"$pair"
  seen=$("$XPEEK" keycode "$keysym") || fail "no key carries $keysym on the $layout layout"
  [[ $seen == "$code" ]] || fail "on the $layout layout $keysym is on key $seen, not $code"
done

start_game
wait_screen welcome
to_map
wait_board 0 fresh
open_riddle
press "$wrong"
wait_screen map
wait_board 0 fresh
open_riddle
press "$key_a"
wait_screen map
wait_board 1
open_riddle
press "$key_t"
wait_screen map
wait_board 2
log "PASS"
