# The end-to-end harness: a private X server, the real game, a player's keys and pointer, and
# bounded waits on what the screen shows. Sourced by the test scripts, which are called as
#   <script> <dark-ormel binary> <x_peek helper> [case]
# Every wait polls the expected condition every POLL seconds up to DEADLINE seconds and fails
# naming what it awaited. Nothing here ever sleeps blindly.
set -uo pipefail

GAME=${1:?the dark-ormel binary}
XPEEK=${2:?the x_peek helper}
CASE=${3:-}
POLL=0.03
DEADLINE=${E2E_DEADLINE:-10}
STARTUP_DEADLINE=30   # for the game's first window: Qt starting on a busy machine

# The game's colours.
AQUA="128 255 255"
PINK="255 128 255"
WHITE="255 255 255"
BLACK="0 0 0"

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/ormel-e2e.XXXXXX")
XVFB_PID=""
WRAPPER_PID=""
WATCH_PID=""
GAME_PID=""
WIN=""   # the visible game window, as found by the last wait_screen
WX=0 WY=0
SEEN_A_SCREEN=""  # set once the game has shown its first window

log() { printf '[%s] %s\n' "${TEST_NAME:-e2e}" "$*"; }

cleanup() {
  local pid
  for pid in "$GAME_PID" "$WRAPPER_PID" "$WATCH_PID" "$XVFB_PID"; do
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
  done
  for pid in "$GAME_PID" "$WRAPPER_PID" "$WATCH_PID" "$XVFB_PID"; do
    [[ -n $pid ]] && wait "$pid" 2>/dev/null
  done
  rm -rf "$E2E_TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  log "FAIL: $*"
  if [[ -n ${DISPLAY:-} ]]; then
    log "visible windows:"; "$XPEEK" windows 2>&1 | sed 's/^/    /'
  fi
  [[ -s $E2E_TMP/game.err ]] && { log "game's stderr:"; sed 's/^/    /' "$E2E_TMP/game.err" | tail -20; }
  [[ -s $E2E_TMP/watch.log ]] && { log "last window events:"; tail -12 "$E2E_TMP/watch.log" | sed 's/^/    /'; }
  exit 1
}

# Microseconds since the epoch, without starting a process.
now() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
past() { (($(now) > $1)); }
deadline() { echo $(($(now) + ${1:-$DEADLINE} * 1000000)); }

# poll <description> <command...>: runs the command until it succeeds, or fails the test.
# When EXPLAIN names a command, its output at the moment of giving up is added to the message.
EXPLAIN=""
poll() {
  local what=$1; shift
  local until; until=$(deadline "$DEADLINE")
  while ! "$@"; do
    if past "$until"; then
      local seen=""
      [[ -n $EXPLAIN ]] && seen=" (seen: $(eval "$EXPLAIN" 2>&1 | tr '\n' ';'))"
      fail "gave up after ${DEADLINE}s waiting for: $what$seen"
    fi
    sleep "$POLL"
  done
  EXPLAIN=""
}

# --- the X server ---------------------------------------------------------------------------

start_x() {
  local tool
  for tool in Xvfb xdotool setxkbmap; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
  done
  [[ -x $GAME ]] || fail "no game at $GAME"
  : >"$E2E_TMP/display"
  Xvfb -displayfd 9 -screen 0 1024x768x24 -dpi 96 -noreset -nolisten tcp \
    9>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  poll "Xvfb to report its display number" display_number_known
  DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  export DISPLAY
  poll "Xvfb on $DISPLAY to accept clients" "$XPEEK" windows
  "$XPEEK" watch >"$E2E_TMP/watch.log" 2>/dev/null &
  WATCH_PID=$!
  poll "the window watcher to start" grep -q '^watching$' "$E2E_TMP/watch.log"
}
display_number_known() {
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$E2E_TMP/xvfb.log")"
  grep -qE '^[0-9]+$' "$E2E_TMP/display"
}

set_layout() {
  setxkbmap -display "$DISPLAY" -layout "$1" || fail "setxkbmap -layout $1 failed"
}

# --- the game -------------------------------------------------------------------------------

start_game() {
  mkdir -p "$E2E_TMP/home" && mkdir -m 700 "$E2E_TMP/runtime"
  (
    HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
      QT_QPA_PLATFORM=xcb \
      "$GAME" >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
    echo $! >"$E2E_TMP/game.pid"
    wait $!
    echo $? >"$E2E_TMP/game.status"
  ) &
  WRAPPER_PID=$!
  poll "the game to start" test -s "$E2E_TMP/game.pid"
  GAME_PID=$(cat "$E2E_TMP/game.pid")
}

# wait_exit <status>: the program ends by itself, with that exit status.
wait_exit() {
  poll "the game to end" test -s "$E2E_TMP/game.status"
  local status; status=$(cat "$E2E_TMP/game.status")
  [[ $status == "$1" ]] || fail "the game ended with status $status, not $1"
  GAME_PID=""
  log "the game ended with status $status"
}

game_running() { [[ ! -s $E2E_TMP/game.status ]]; }

# --- what the screen shows ------------------------------------------------------------------

visible_windows() { "$XPEEK" windows; }

# pixels <x y>...: the colours at points of the visible game window, one "R G B" line each.
pixels() {
  local args=() i
  for ((i = 1; i <= $#; i += 2)); do
    args+=($((WX + ${!i})) $((WY + ${@:i+1:1})))
  done
  "$XPEEK" pixel "${args[@]}"
}

# The screen each window shows, told by the colours at a few points (window coordinates):
#   welcome  aqua background; aqua at (320,240), between its Continue and Clear panels
#   briefing aqua background; aqua at (320,258) and (320,330), between text area and panels
#   map      aqua margin around a picture covering (320,240), (320,258), (320,330)
#   riddle   pink margin around a black picture
#   finale   pink margin around a white picture
SIGNATURE=(6 240 6 6 320 240 320 258 320 330 634 240 16 16 624 16 16 464 624 464)
screen_is() {
  local want=$1; shift
  local -a c=("$@")
  [[ ${#c[@]} -eq 10 ]] || return 1
  case $want in
    welcome)  [[ ${c[0]} == "$AQUA" && ${c[1]} == "$AQUA" && ${c[2]} == "$AQUA" && ${c[3]} != "$AQUA" ]] ;;
    briefing) [[ ${c[0]} == "$AQUA" && ${c[1]} == "$AQUA" && ${c[2]} != "$AQUA" && ${c[3]} == "$AQUA" && ${c[4]} == "$AQUA" ]] ;;
    map)      [[ ${c[0]} == "$AQUA" && ${c[1]} == "$AQUA" && ${c[2]} != "$AQUA" && ${c[3]} != "$AQUA" && ${c[4]} != "$AQUA" ]] ;;
    riddle|finale)
      local inside=$BLACK; [[ $want == finale ]] && inside=$WHITE
      [[ ${c[0]} == "$PINK" && ${c[5]} == "$PINK" && ${c[6]} == "$inside" && ${c[7]} == "$inside" &&
         ${c[8]} == "$inside" && ${c[9]} == "$inside" ]] ;;
    *) fail "no such screen: $want" ;;
  esac
}

# one_window_showing <screen>: exactly one game window is visible, 640 x 480, showing <screen>.
one_window_showing() {
  game_running || fail "the game ended while a $1 screen was awaited (status $(cat "$E2E_TMP/game.status"))"
  local -a lines
  mapfile -t lines < <("$XPEEK" look "${SIGNATURE[@]}")
  [[ ${#lines[@]} -eq 12 && ${lines[1]} == -- ]] || return 1  # one window, ten colours
  local id x y w h
  read -r id x y w h _ <<<"${lines[0]}"
  [[ $w == 640 && $h == 480 ]] || return 1
  WIN=$id WX=$x WY=$y
  screen_is "$1" "${lines[@]:2}"
}

# wait_screen <screen>: waits until exactly one game window is visible and it shows <screen>.
wait_screen() {
  EXPLAIN='$XPEEK look "${SIGNATURE[@]}"'
  local limit=$DEADLINE
  [[ -z $SEEN_A_SCREEN ]] && limit=$STARTUP_DEADLINE
  DEADLINE=$limit poll "exactly one visible 640x480 game window showing the $1 screen" one_window_showing "$1"
  SEEN_A_SCREEN=yes
  local title; title=$("$XPEEK" name "$WIN")
  if [[ $1 != welcome && $title != "Dark Ormel" ]]; then
    fail "the $1 window is titled '$title', not 'Dark Ormel'"
  fi
}

title_is() { [[ $("$XPEEK" name "$1") == "$2" ]]; }
# wait_title <window id> <title>
wait_title() { EXPLAIN="$XPEEK name $1"; poll "window $1 to be titled '$2'" title_is "$1" "$2"; }

pixel_is() { [[ $(pixels "$1" "$2") == "$3" ]]; }
# wait_pixel <x> <y> <R G B> <what>: a point of the visible window takes that colour.
wait_pixel() { EXPLAIN="pixels $1 $2"; poll "$4: pixel ($1,$2) of the window to be $3" pixel_is "$@"; }
# expect_pixel: the same without waiting, for a state that must already hold.
expect_pixel() {
  local seen; seen=$(pixels "$1" "$2")
  [[ $seen == "$3" ]] || fail "$4: pixel ($1,$2) is $seen, not $3"
}

# Map squares: two points inside each square, away from the writing a cleared square carries.
square_points() {
  local n x y
  for n in {0..11}; do
    x=$((12 + 154 * (n % 4))) y=$((12 + 152 * (n / 4)))
    echo $((x + 20)) $((y + 20)) $((x + 130)) $((y + 128))
  done
}
square_name() { case $1 in "$PINK") echo open ;; "$BLACK") echo locked ;; "$WHITE") echo cleared ;; *) echo "$1" ;; esac; }
# squares: the state of the twelve squares, in reading order, "?" where the two points differ.
squares() {
  local -a c; mapfile -t c < <(pixels $(square_points))
  local n out=""
  for n in {0..11}; do
    if [[ ${c[2 * n]:-} == "${c[2 * n + 1]:-x}" ]]; then out+="$(square_name "${c[2 * n]}") "; else out+="? "; fi
  done
  echo "${out% }"
}
# The board after <k> levels solved: the squares of levels 0..k-1 cleared, that of level k open,
# none of the others cleared; with <fresh>, all squares after the first one locked.
board_is() {
  local k=$1 fresh=${2:-} n
  local -a state; read -ra state <<<"$(squares)"
  for n in {0..11}; do
    if ((n < k)); then [[ ${state[n]} == cleared ]] || return 1
    elif ((n == k)); then [[ ${state[n]} == open ]] || return 1
    elif [[ -n $fresh ]]; then [[ ${state[n]} == locked ]] || return 1
    else [[ ${state[n]} == open || ${state[n]} == locked ]] || return 1
    fi
  done
}
wait_board() {
  EXPLAIN=squares
  poll "the map to show $1 level(s) solved${2:+, on a fresh board}" board_is "$@"
}

region_sum() { "$XPEEK" sum $((WX + $1)) $((WY + $2)) "$3" "$4"; }
colour_count() { "$XPEEK" count $((WX + $1)) $((WY + $2)) "$3" "$4" $5; }  # $5: "R G B", split on purpose

# --- the player's hands ---------------------------------------------------------------------

# The pointer rests on the visible window's top margin, where no panel reacts to it, so that
# the keyboard focus, which follows the pointer without a window manager, is on that window.
press() { xdotool mousemove $((WX + 320)) $((WY + 4)) key "$@" || fail "xdotool key $* failed"; }
move_to() { xdotool mousemove $((WX + $1)) $((WY + $2)) || fail "xdotool mousemove failed"; }
click_at() { xdotool mousemove $((WX + $1)) $((WY + $2)) click 1 || fail "xdotool click at ($1,$2) failed"; }
close_request() { "$XPEEK" close "$WIN" || fail "the close request to window $WIN failed"; }

# --- the way through the game ---------------------------------------------------------------

ANSWERS=(a t g c l v l s s c a p)   # the key that solves each level, as keysyms on a US layout

# A picture's checksum: riddles of different levels have different pictures.
picture_sum() { region_sum 12 12 616 456; }

# to_map: from the welcome screen, through the briefing, to the map.
to_map() { press Return; wait_screen briefing; press Return; wait_screen map; }

# open_riddle: on the map, a key (space) opens the cursor square's riddle, a black picture with
# white writing; its checksum is left in RIDDLE.
open_riddle() {
  press space
  wait_screen riddle
  RIDDLE=$(picture_sum)
  local white; white=$(colour_count 12 12 616 456 "$WHITE")
  ((white > 100)) || fail "the riddle's picture has no white writing ($white white pixels)"
}

# solve <level>: opens the cursor square's riddle, answers it, and sees the square cleared.
solve() {
  open_riddle
  press "${ANSWERS[$1]}"
  wait_screen map
  wait_board $(($1 + 1))
}

# solve_all: from the map on a fresh board, every level, up to the map with all squares cleared.
# The answer to level 10 opens level 11's riddle at once, with no key pressed on the map.
solve_all() {
  local level
  for level in {0..9}; do solve $level; done
  open_riddle
  local level10=$RIDDLE
  press "${ANSWERS[10]}"
  poll "level 11's riddle to replace level 10's, with no key pressed" next_riddle_showing "$level10"
  press "${ANSWERS[11]}"
  wait_screen map
  wait_board 12
}
next_riddle_showing() { one_window_showing riddle && [[ $(picture_sum) != "$1" ]]; }

# The finale: a white picture with writing in blue, green and red.
expect_finale_writing() {
  local colour count
  for colour in "0 0 255" "0 128 0" "255 0 0"; do
    count=$(colour_count 12 12 616 456 "$colour")
    ((count > 100)) || fail "the finale has no writing in colour $colour ($count pixels)"
  done
}

start_x
