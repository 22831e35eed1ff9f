#!/usr/bin/env bash
# The window manager's close request on the game's windows:
#   riddle  back to the map with nothing solved; the same riddle opens again
#   finale  back to the map; the next key opens the finale again, a click on it ends the game
TEST_NAME="close_requests ${3:-}"
source "$(dirname "$0")/harness.sh"

start_game
wait_screen welcome
to_map
case $CASE in
  riddle)
    solve 0
    open_riddle
    first=$RIDDLE
    close_request
    wait_screen map
    wait_board 1
    open_riddle
    [[ $RIDDLE == "$first" ]] || fail "after a close request the map opened another riddle"
    press "${ANSWERS[1]}"
    wait_screen map
    wait_board 2 ;;
  finale)
    solve_all
    for round in 1 2; do
      press space
      wait_screen finale
      close_request
      wait_screen map
      wait_board 12
    done
    press Return
    wait_screen finale
    expect_finale_writing
    click_at 320 240
    wait_exit 0 ;;
  *) fail "no such case: $CASE" ;;
esac
log "PASS"
