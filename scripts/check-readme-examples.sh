#!/usr/bin/env bash
# Plays every example of README.md that drives the app with a script (a
# ```sh block that holds "--script"), as a reader pasting it would, and
# checks that each ends well and writes every screenshot it names. The shots
# stay where the examples put them, to be looked at.
#
#   bash scripts/check-readme-examples.sh [--twice] [PATTERN]
#
# --twice plays each example a second time and keeps the first run's shots
# beside the second's (NAME.first.png), so the two can be compared: a fresh
# sandbox gives the same screens every time. PATTERN picks the examples
# whose text holds it (e.g. comment.script).
set -euo pipefail
cd "$(dirname "$0")/.."

twice=0
pattern=""
for argument in "$@"; do
  case "$argument" in
    --twice) twice=1 ;;
    -*) echo "usage: bash scripts/check-readme-examples.sh [--twice] [PATTERN]" >&2; exit 2 ;;
    *) pattern=$argument ;;
  esac
done

work=$(mktemp -d "${TMPDIR:-/tmp}/readme-examples.XXXXXX")
trap 'rm -rf "$work"' EXIT
awk -v dir="$work" '
  /^```sh$/ { inside = 1; count++; file = sprintf("%s/example-%02d.sh", dir, count); next }
  /^```$/ && inside { inside = 0; close(file); next }
  inside { print > file }
' README.md

played=0
failed=0
for example in "$work"/example-*.sh; do
  grep -q -- '--script' "$example" || continue
  [ -z "$pattern" ] || grep -qF -- "$pattern" "$example" || continue
  name=$(grep -oE '/tmp/[A-Za-z0-9_-]+\.script' "$example" | head -n 1)
  shots=$(grep -oE 'shot [^ \\"]+\.png' "$example" | cut -d' ' -f2 | sort -u)
  rounds=1
  [ "$twice" = 0 ] || rounds=2
  for round in $(seq "$rounds"); do
    played=$((played + 1))
    for shot in $shots; do rm -f "$shot"; done
    log="$work/$(basename "$example" .sh)-$round.log"
    if ! bash -e "$example" >"$log" 2>&1; then
      echo "FAILED: $name (run $round); its output:" >&2
      tail -n 20 "$log" >&2
      failed=1
      continue
    fi
    for shot in $shots; do
      if [ ! -s "$shot" ]; then
        echo "FAILED: $name (run $round) wrote no $shot" >&2
        failed=1
      elif [ "$round" = 1 ] && [ "$rounds" = 2 ]; then
        cp "$shot" "${shot%.png}.first.png"
      fi
    done
    echo "ok: $name (run $round):" $shots
  done
done

if [ "$played" = 0 ]; then
  echo "no example matched" >&2
  exit 1
fi
exit "$failed"
