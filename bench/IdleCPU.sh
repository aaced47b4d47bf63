#!/usr/bin/env bash
# The app left alone on the home tab, in a window at 2 pixels a point on a
# private Xvfb display, against the local server: the CPU time of every one
# of its threads over SECONDS (default 20) of the wall clock, as a share of
# one core. The window's frames over that time are kept in
# build/default/bench/logs/IdleCPU.frames.tsv (quavel --frame-stats).
#
#   bash bench/IdleCPU.sh [SECONDS]     (goal <= 0.5 %)
#
# Prints a FIGURE line for bench/run.sh.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
seconds="${1:-20}"
for program in Xvfb "$build/Viedo/quavel" "$build/tools/devserver/quavel_devserver"; do
  command -v "$program" >/dev/null || { echo "missing: $program" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/quavel-idle.XXXXXX")"
pids=()
cleanup() {
  for pid in "${pids[@]+"${pids[@]}"}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]+"${pids[@]}"}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses, on a Unix socket only.
display=""
for number in $(seq 90 190); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then display=":$number"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

"$build/tools/devserver/quavel_devserver" --settings-out "$work/settings.json" >"$work/server.out" 2>"$work/server.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^listening on ' "$work/server.out" && break; sleep 0.1; done
grep -q '^listening on ' "$work/server.out" || { echo "the local server did not start" >&2; exit 1; }

# A first start: the guide video is skipped, the prize card closed, and the
# home tab left to settle (pictures in, the carousel's first turn) before
# the measured time.
settle=12
cat >"$work/idle.script" <<EOF
wait 2
tap 335 12
wait 4
tap 187 539
wait $((settle - 6 + seconds + 2))
quit
EOF
frames="$build/bench/logs/IdleCPU.frames.tsv"
mkdir -p "$(dirname "$frames")"
DISPLAY="$display" QUAVEL_HOME="$work/home" QUAVEL_SETTINGS="$work/settings.json" SDL_AUDIODRIVER=dummy \
  "$build/Viedo/quavel" --window-scale 2 --frame-stats "$frames" --script "$work/idle.script" \
  >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")

# CPU time of the app's threads, living and ended, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
sleep "$settle"
before="$(ticks)"
framesBefore="$(wc -l <"$frames")"
sleep "$seconds"
after="$(ticks)"
framesAfter="$(wc -l <"$frames")"
share="$(awk -v b="$before" -v a="$after" -v s="$seconds" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "%.3f", (a - b) / hz / s * 100 }')"
echo "idle on the home tab: $share % of a core over $seconds s, $((framesAfter - framesBefore)) frames shown"
printf 'FIGURE\tIdleCPU\thome tab idle in a window, %s s\t%% CPU\t%s\t0.5\n' "$seconds" "$share"
