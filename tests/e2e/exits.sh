#!/usr/bin/env bash
# The ways out of the game from the welcome screen, each ending the program with status 0:
#   escape         the Esc key
#   exit-click     a click on the Exit panel
#   close-request  the window manager's close request on the welcome window
#   after-briefing Esc after a visit to the briefing and back
TEST_NAME="exits ${3:-}"
source "$(dirname "$0")/harness.sh"

start_game
wait_screen welcome
case $CASE in
  escape) press Escape ;;
  exit-click)
    move_to 320 415
    wait_pixel 20 371 "$PINK" "the Exit panel under the pointer"
    xdotool click 1 || fail "xdotool click failed" ;;
  close-request) close_request ;;
  after-briefing)
    press Return; wait_screen briefing
    press Escape; wait_screen welcome
    press Escape ;;
  *) fail "no such case: $CASE" ;;
esac
wait_exit 0
log "PASS"
