#!/usr/bin/env bash
# Takes a picture of the main screen: tarvo and three fake units alone in a network namespace, the second unit clicked, under Xvfb.
# Usage: tools/screenshot/main-screen.sh BUILD_DIR OUT.png [DISPLAY_NUMBER] [-superuser]
# Needs root (for the namespace), Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
display=${3:-113}
extra=${4:-}
ns="tarvo-shot-$$"
home=$(mktemp -d)
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  ip netns del "$ns" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# Only loopback: the discovery broadcast reaches the fake units and nothing else.
ip netns add "$ns"
ip -n "$ns" link set lo up
ip -n "$ns" route add broadcast 255.255.255.255 dev lo 2>/dev/null || ip -n "$ns" route add default dev lo

Xvfb ":$display" -noreset -nocursor -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1

ip netns exec "$ns" "$build/tools/tarvo-fakeunit" --units 3 >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
ip netns exec "$ns" env HOME="$home" DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$build/tarvo" $extra >/dev/null 2>&1 &
pids+=($!)
sleep 5

window=$(DISPLAY=":$display" xdotool search --sync --onlyvisible --name . | head -1)
# The second row of the Devices grid (x from 54, a 35-pixel header, rows 35 high), then the Label row.
DISPLAY=":$display" xdotool mousemove --window "$window" 200 91 click 1
sleep 1
DISPLAY=":$display" xdotool mousemove --window "$window" 500 196 click 1
sleep 1
DISPLAY=":$display" import -window "$window" "$out"
echo "saved $out"
