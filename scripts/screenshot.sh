#!/usr/bin/env bash
# Saves a picture of the main screen: tarvo under Xvfb against three fake units, the first unit selected.
#
# Usage: scripts/screenshot.sh [BUILD_DIR] [OUT.png]   (defaults: build/normal, docs/main-screen.png)
# Environment: TARVO_SCREENSHOT_DISPLAY (the X display number, default 119).
#
# Needs root: everything runs inside a network namespace of its own with only loopback up, so the
# discovery broadcast reaches the fake units on 127.0.0.2-4 and never leaves the machine. Needs Xvfb,
# xdotool and ImageMagick's import (scripts/install-deps.sh lists them). Build the tarvo and
# tarvo-fakeunit targets first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/normal}
out=${2:-docs/main-screen.png}
display=${TARVO_SCREENSHOT_DISPLAY:-119}
program="$build/tarvo"
fakeunit="$build/tools/tarvo-fakeunit"

if [ "$(id -u)" -ne 0 ]; then
  echo "screenshot.sh needs root to create a network namespace." >&2
  exit 1
fi
for file in "$program" "$fakeunit"; do
  if [ ! -x "$file" ]; then
    echo "$file is not built (cmake --build $build --target tarvo tarvo-fakeunit)." >&2
    exit 1
  fi
done
for tool in ip Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run scripts/install-deps.sh." >&2
    exit 1
  fi
done
if [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; then
  echo "Display :$display is taken; set TARVO_SCREENSHOT_DISPLAY to a free number." >&2
  exit 1
fi

ns="tarvo-shot-$$"
work=$(mktemp -d)
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  ip netns del "$ns" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Only loopback: the limited broadcast is routed to it and nowhere else.
ip netns add "$ns"
ip -n "$ns" link set lo up
ip -n "$ns" route add 255.255.255.255/32 dev lo
# In the namespace, with the display; the background ones run as direct children (ip and env exec the
# program), so that their ids are the programs' own and the clean-up ends them.
inside() { ip netns exec "$ns" env DISPLAY=":$display" "$@"; }

ip netns exec "$ns" Xvfb ":$display" -noreset -nocursor -screen 0 1024x768x24 >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done

ip netns exec "$ns" "$fakeunit" --units 3 --first-ip 127.0.0.2 >"$work/fakeunit.log" 2>&1 &
pids+=($!)
mkdir "$work/home"
ip netns exec "$ns" env DISPLAY=":$display" HOME="$work/home" SDL_AUDIODRIVER=dummy "$program" >"$work/tarvo.log" 2>&1 &
pids+=($!)

# The window, then time for discovery and the units' first answers.
window=$(inside xdotool search --sync --onlyvisible --name . | head -1)
sleep 4

# The first row of the Devices grid: below its header band (35 pixels), right of the sidebar.
inside xdotool mousemove --window "$window" "${TARVO_SCREENSHOT_ROW_X:-200}" "${TARVO_SCREENSHOT_ROW_Y:-52}" click 1
# Away from the grid, so that no hover shows; then time for the properties to arrive.
inside xdotool mousemove --window "$window" 1 1
sleep 2

mkdir -p "$(dirname "$out")"
inside import -window "$window" "$out"
echo "saved $out"
