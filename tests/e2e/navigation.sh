#!/usr/bin/env bash
# Moving between the welcome screen, the briefing and the map, and starting afresh:
#   back-keys        Esc on the map goes to the briefing, Esc there to the welcome screen,
#                    whose title still shows the Enter (13) pressed on it
#   back-requests    the same with the window manager's close requests
#   briefing-panels  Tell me more (click or T) shows another tip; Continue and Close clicked
#   board-kept       back to the welcome screen and in again: the board is as it was left
#   clear-key        C on the welcome screen: the next map is a fresh board
#   clear-click      a click on the Clear panel: the same
TEST_NAME="navigation ${3:-}"
source "$(dirname "$0")/harness.sh"

start_game
wait_screen welcome
welcome=$WIN

# text_sum: a checksum of the briefing's text area.
text_sum() { region_sum 12 12 616 240; }
text_changed() { one_window_showing briefing && [[ $(text_sum) != "$1" ]]; }

back_to_welcome() {
  press Escape; wait_screen briefing
  press Escape; wait_screen welcome
}

case $CASE in
  back-keys|back-requests)
    to_map
    wait_board 0 fresh
    if [[ $CASE == back-keys ]]; then press Escape; else close_request; fi
    wait_screen briefing
    if [[ $CASE == back-keys ]]; then press Escape; else close_request; fi
    wait_screen welcome
    [[ $WIN == "$welcome" ]] || fail "another window ($WIN) shows the welcome screen"
    wait_title "$welcome" 13
    # And in again: the way is open as before.
    to_map
    wait_board 0 fresh ;;
  briefing-panels)
    press Return
    wait_screen briefing
    tip=$(text_sum)
    click_at 320 365
    poll "another tip after a click on Tell me more" text_changed "$tip"
    tip=$(text_sum)
    press t
    poll "another tip after T" text_changed "$tip"
    click_at 320 293
    wait_screen map
    wait_board 0 fresh
    press Escape
    wait_screen briefing
    click_at 320 437
    wait_screen welcome ;;
  board-kept)
    to_map
    solve 0
    solve 1
    back_to_welcome
    to_map
    wait_board 2 ;;
  clear-key|clear-click)
    to_map
    solve 0
    back_to_welcome
    if [[ $CASE == clear-key ]]; then
      press c
      wait_title "$welcome" 67
    else
      click_at 320 298
    fi
    to_map
    wait_board 0 fresh
    # The fresh board plays from its first level again.
    solve 0 ;;
  *) fail "no such case: $CASE" ;;
esac
log "PASS"
