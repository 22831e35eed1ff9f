#!/usr/bin/env bash
# A whole game as a player plays it: from the welcome screen, through the briefing, every
# riddle of the map, the finale, and out with exit status 0. Wrong keys and Esc on a riddle
# solve nothing and leave the cursor where it was; a click on the map opens the cursor square.
TEST_NAME=whole_game
source "$(dirname "$0")/harness.sh"

start_game
wait_screen welcome
welcome=$WIN
[[ $("$XPEEK" name "$welcome") == "Dark Ormel" ]] || fail "the welcome window starts titled '$("$XPEEK" name "$welcome")'"

press Return
wait_screen briefing
wait_title "$welcome" 13
press Return
wait_screen map
wait_board 0 fresh

# Level 0: a wrong key, then Esc, each back to the map with nothing solved; the same riddle
# opens again each time, and its own answer clears it.
open_riddle
first=$RIDDLE
for key in b Escape; do
  press "$key"
  wait_screen map
  wait_board 0 fresh
  open_riddle
  [[ $RIDDLE == "$first" ]] || fail "after '$key' on level 0's riddle the map opened another riddle"
done
press a
wait_screen map
wait_board 1

# Every level's riddle is a picture of its own.
declare -A seen=([$first]=0)
for level in {1..9}; do
  if ((level == 5)); then
    # A click anywhere on the picture, here on a locked square, opens the cursor square.
    click_at 550 400
    wait_screen riddle
    RIDDLE=$(picture_sum)
  else
    open_riddle
  fi
  [[ -z ${seen[$RIDDLE]:-} ]] || fail "level $level's riddle looks like level ${seen[$RIDDLE]}'s"
  seen[$RIDDLE]=$level
  press "${ANSWERS[$level]}"
  wait_screen map
  wait_board $((level + 1))
done

# Level 10's answer opens level 11 without a key on the map; level 11's answer shows the map
# with every square cleared.
open_riddle
level10=$RIDDLE
press "${ANSWERS[10]}"
poll "level 11's riddle to replace level 10's, with no key pressed" next_riddle_showing "$level10"
[[ -z ${seen[$(picture_sum)]:-} ]] || fail "the riddle after level 10 looks like level ${seen[$(picture_sum)]}'s"
press "${ANSWERS[11]}"
wait_screen map
wait_board 12

press space
wait_screen finale
expect_finale_writing
press space
wait_exit 0
log "PASS"
