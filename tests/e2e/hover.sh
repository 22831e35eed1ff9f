#!/usr/bin/env bash
# Menu panels turn pink under the pointer and white again when it leaves, on the welcome
# screen and on the briefing. Each row: screen, panel, a point inside it, a point off it.
TEST_NAME="hover ${3:-}"
source "$(dirname "$0")/harness.sh"

panels_welcome=(
  "Continue 20 137 320 240"
  "Exit     620 459 320 356"
  "Clear    20 254 320 240"
)
panels_briefing=(
  "Continue    20 272 320 330"
  "Tell-me-more 620 387 320 400"
  "Close       20 416 320 474"
)

start_game
wait_screen welcome
case $CASE in
  welcome)
    # The Clear panel works once the player has come back from the briefing.
    press Return; wait_screen briefing
    press Escape; wait_screen welcome
    rows=("${panels_welcome[@]}") ;;
  briefing)
    press Return; wait_screen briefing
    rows=("${panels_briefing[@]}") ;;
  *) fail "no such case: $CASE" ;;
esac

for row in "${rows[@]}"; do
  read -r name x y offx offy <<<"$row"
  expect_pixel "$x" "$y" "$WHITE" "the $name panel at rest"
  move_to "$x" "$y"
  wait_pixel "$x" "$y" "$PINK" "the $name panel under the pointer"
  move_to "$offx" "$offy"
  wait_pixel "$x" "$y" "$WHITE" "the $name panel after the pointer left"
done
log "PASS"
