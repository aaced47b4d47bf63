#!/usr/bin/env bash
# Builds the benchmark programs (default preset), runs every one of them and
# prints one table of their ratios against their goals.
#
#   bench/run.sh [--no-build] [--no-instructions] [--rounds=N]
#
# A program that compares (bench/BenchRatio.h) prints RATIO lines: the
# median over interleaved rounds of the wall-time and CPU-time ratios (CPU
# counts every thread), with the wall ratio's goal and, when it has one, the
# CPU ratio's. One that measures a figure of its own against a
# goal prints FIGURE lines (program, figure, measure, value, goal); one whose
# source says "bench/run.sh pins it" runs on one core. The scripts
# bench/*.sh beside this one (figures of the running app) print FIGURE
# lines too. One that asks for instruction counts (INSTRUCTIONS
# lines) is run three more times under valgrind's callgrind, once per side
# and once without work, and its ratio is (side - none) / (baseline - none).
# A program that prints neither is run all the same and listed; its own
# figures are in its log. Logs go to build/default/bench/logs.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build=1
instructions=1
passOn=()
for argument in "$@"; do
  case "$argument" in
    --no-build) build=0 ;;
    --no-instructions) instructions=0 ;;
    --rounds=*) passOn+=("$argument") ;;
    *) echo "usage: bench/run.sh [--no-build] [--no-instructions] [--rounds=N]" >&2; exit 2 ;;
  esac
done

cd "$root"
if [ "$build" = 1 ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j3 >/dev/null
fi
benchDir="$root/build/default/bench"
logs="$benchDir/logs"
mkdir -p "$logs"
if [ "$instructions" = 1 ] && ! command -v valgrind >/dev/null; then
  echo "valgrind is missing: no instruction counts (scripts/install-deps.sh installs it)" >&2
  instructions=0
fi

# Instructions of one run of `program args...` under callgrind, its own
# process only (a server it forks counts apart).
countInstructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/Command:/ && !pid { pid = $1 } $1 == pid && /I +refs:/ { gsub(",", "", $NF); print $NF }'
}

rows="$logs/table.tsv"
: >"$rows"
for program in "$benchDir"/bench_*; do
  [ -x "$program" ] && [ -f "$program" ] || continue
  name="$(basename "$program")"
  log="$logs/$name.log"
  echo "running $name" >&2
  # Only the programs that compare know --rounds; the others refuse it.
  arguments=()
  if grep -q 'BenchRatio::runAll' "$root/bench/${name#bench_}.cpp" 2>/dev/null; then
    arguments=("${passOn[@]+"${passOn[@]}"}")
  fi
  pin=()
  if grep -q 'bench/run.sh pins it' "$root/bench/${name#bench_}.cpp" 2>/dev/null && command -v taskset >/dev/null; then
    pin=(taskset -c "$(($(nproc) - 1))")
  fi
  if ! "${pin[@]+"${pin[@]}"}" "$program" "${arguments[@]+"${arguments[@]}"}" >"$log" 2>"$logs/$name.err"; then
    printf '%s\t%s\t%s\t%s\t%s\n' "${name#bench_}" "(the program failed; see $log)" "-" "-" "-" >>"$rows"
    continue
  fi
  awk -F'\t' '$1 == "FIGURE" { printf "%s\t%s\t%s\t%s\t%s\n", $2, $3, $4, $5, $6 }' "$log" >>"$rows"
  if ! grep -q '^RATIO' "$log"; then
    grep -q '^FIGURE' "$log" && continue
    printf '%s\t%s\t%s\t%s\t%s\n' "${name#bench_}" "(no ratio; its figures are in $log)" "-" "-" "-" >>"$rows"
    continue
  fi
  awk -F'\t' '$1 == "RATIO" {
    printf "%s\t%s\twall\t%s\t%s\n", $2, $3, $4, $6
    printf "%s\t%s\tCPU\t%s\t%s\n", $2, $3, $5, (NF >= 7 ? $7 : "-")
  }' "$log" >>"$rows"
  [ "$instructions" = 1 ] || continue
  while IFS=$'\t' read -r _ bench figure goal index; do
    echo "counting instructions: $bench, $figure" >&2
    none="$(countInstructions "$program" "--instructions=$index:none")"
    measured="$(countInstructions "$program" "--instructions=$index:measured")"
    baseline="$(countInstructions "$program" "--instructions=$index:baseline")"
    ratio="$(awk -v n="$none" -v m="$measured" -v b="$baseline" \
      'BEGIN { if (n == "" || m == "" || b == "" || b <= n) print "failed"; else printf "%.3f", (m - n) / (b - n) }')"
    printf '%s\t%s\tinstructions\t%s\t%s\n' "$bench" "$figure" "$ratio" "$goal" >>"$rows"
  done < <(grep '^INSTRUCTIONS' "$log")
done

for script in "$root"/bench/*.sh; do
  [ "$(basename "$script")" = run.sh ] && continue
  name="$(basename "$script" .sh)"
  echo "running $name" >&2
  if bash "$script" >"$logs/$name.log" 2>"$logs/$name.err"; then
    awk -F'\t' '$1 == "FIGURE" { printf "%s\t%s\t%s\t%s\t%s\n", $2, $3, $4, $5, $6 }' "$logs/$name.log" >>"$rows"
  else
    printf '%s\t%s\t%s\t%s\t%s\n' "$name" "(the script failed; see $logs/$name.err)" "-" "-" "-" >>"$rows"
  fi
done

echo
awk -F'\t' '
  BEGIN { printf "%-18s %-48s %-13s %7s  %-8s %s\n", "bench", "figure", "measure", "value", "goal", "" }
  {
    verdict = ""
    if ($5 != "-" && $5 != "failed" && $4 != "-" && $4 != "failed") verdict = ($4 + 0 <= $5 + 0) ? "met" : "over"
    if ($5 == "failed" || $4 == "failed") verdict = "failed"
    goal = ($5 == "-" || $5 == "failed") ? "-" : "<= " $5
    ratio = ($4 == "-" || $4 == "failed") ? $4 : sprintf("%.2f", $4)
    printf "%-18s %-48s %-13s %7s  %-8s %s\n", $1, $2, $3, ratio, goal, verdict
  }' "$rows"
