#!/usr/bin/env bash
# A whole game played by a screen reader's client: a private X server, a private session bus
# (on which the client starts the accessibility bus), and scratch home and settings folders so
# that nothing of the user's desktop leaks in or out. The play itself is screen_reader.py.
#   screen_reader.sh <dark-ormel binary>
set -uo pipefail
GAME=${1:?the dark-ormel binary}
HERE=$(dirname "$0")

for tool in Xvfb dbus-run-session /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps installs it)"; exit 1; }
done

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/ormel-a11y.XXXXXX")
XVFB_PID=""
cleanup() {
  [[ -n $XVFB_PID ]] && { kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; }
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$SCRATCH"/{home,runtime,config,cache}
chmod 700 "$SCRATCH/runtime"
export HOME=$SCRATCH/home XDG_RUNTIME_DIR=$SCRATCH/runtime XDG_CONFIG_HOME=$SCRATCH/config
export XDG_CACHE_HOME=$SCRATCH/cache GSETTINGS_BACKEND=memory
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS QT_QPA_PLATFORM WAYLAND_DISPLAY

: >"$SCRATCH/display"
Xvfb -displayfd 9 -screen 0 1024x768x24 -dpi 96 -noreset -nolisten tcp \
  9>"$SCRATCH/display" >"$SCRATCH/xvfb.log" 2>&1 &
XVFB_PID=$!
for ((i = 0; i < 300; i++)); do
  [[ -s $SCRATCH/display ]] && break
  kill -0 "$XVFB_PID" 2>/dev/null || { echo "FAIL: Xvfb did not start"; cat "$SCRATCH/xvfb.log"; exit 1; }
  sleep 0.05
done
[[ -s $SCRATCH/display ]] || { echo "FAIL: gave up after 15s waiting for Xvfb to report its display"; exit 1; }
export DISPLAY=":$(head -n1 "$SCRATCH/display")"

dbus-run-session -- /usr/bin/python3 "$HERE/screen_reader.py" "$GAME"
