#!/usr/bin/env bash
# Measures a CI run as CI does it: clones the current commit into a fresh
# temporary folder, runs .ci/run there with ccache off, pinned to two cores,
# and prints the wall time, the CPU time (user + system of every process
# the run waited for) and where the build's time went, from its ninja log:
# the step time by kind (compiling, linking, archiving, the rest), the
# longest steps, and the compile time per target.
#
#   bash scripts/ci-time.sh [--app] [--cores LIST] [--keep] [--log FILE]
#
# --app measures the run command's build instead (scripts/run.sh up to
# starting the app: the default preset's app, local server and what the
# build makes for them). --cores gives taskset's core list (default 0,1);
# --keep leaves the clone (its folder is printed); --log writes the run's
# output there (else it stays in the clone, dropped with it). Uncommitted
# changes are not measured: commit first. The run's own exit status is the
# script's.
#
# On a machine shared with other builds the wall time is inflated; the CPU
# time holds better.
set -euo pipefail
cd "$(dirname "$0")/.."

# All in one function, read whole before it runs: bash reads a script as it
# goes, and a run takes long enough for the script to be edited meanwhile.
main() {

cores=0,1
keep=false
log=
app=false
while (($#)); do
  case $1 in
    --app) app=true; shift ;;
    --cores) cores=$2; shift 2 ;;
    --keep) keep=true; shift ;;
    --log) log=$(realpath -m "$2"); shift 2 ;;
    *) echo "ci-time: unknown argument $1" >&2; exit 2 ;;
  esac
done

commit=$(git rev-parse HEAD)
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "ci-time: uncommitted changes are not measured (commit $(git rev-parse --short HEAD) is)" >&2
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quavel-ci-time.XXXXXX")
if ! $keep; then
  trap 'rm -rf "$work"' EXIT
fi
clone=$work/quavel
git clone -q --no-checkout --no-hardlinks "$PWD" "$clone"
# A branch main at the commit, as in CI's clone of main: the standalone
# check then takes the last commit's files, as it does there.
git -C "$clone" checkout -q -B main "$commit"
output=${log:-$work/ci-run.log}
if $app; then
  # scripts/run.sh's build, without starting the app.
  run=$(sed -n '/^bash scripts\/install-deps.sh/,/^cmake --build/p' scripts/run.sh)
  preset=default
else
  run="bash .ci/run"
  preset=asan
fi
echo "ci-time: $(head -c 60 <<<"${run//$'\n'/; }") of ${commit:0:12} in $clone on cores $cores, ccache off; output in $output"

# .ci/run is the only child waited for, so `times` then holds the user and
# system time of it and all it waited for (compilers, linkers, tests).
childTimes() { sed -n 2p "$1" | tr 'ms' '  ' | awk '{ print $1 * 60 + $2, $3 * 60 + $4 }'; }
# `times` in this shell (a pipe or $(...) would ask a fresh subshell);
# what the clone took is subtracted.
times >"$work/times.before"
start=$(date +%s.%N)
set +e
(cd "$clone" && CI=true CCACHE_DISABLE=1 taskset -c "$cores" bash -c "set -euo pipefail; $run" </dev/null >"$output" 2>&1)
status=$?
set -e
end=$(date +%s.%N)
times >"$work/times.after"
read -r user0 system0 < <(childTimes "$work/times.before")
read -r user system < <(childTimes "$work/times.after")
user=$(awk -v a="$user" -v b="$user0" 'BEGIN { print a - b }')
system=$(awk -v a="$system" -v b="$system0" 'BEGIN { print a - b }')

minutes() { awk -v s="$1" 'BEGIN { printf "%d min %02d s", s / 60, s % 60 }'; }
wall=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')
tests=$(grep -E '^Total Test time' "$output" | tail -1 | sed 's/.*= *//' || true)
summary=$(grep -E 'tests passed|tests failed' "$output" | tail -1 || true)

ninja_log=$clone/build/$preset/.ninja_log
echo
echo "commit        ${commit:0:12} ($(git log -1 --format=%s "$commit" | cut -c1-60))"
echo "cores         $cores ($(nproc --all) on the machine, load $(cut -d' ' -f1-3 /proc/loadavg) at the end)"
echo "exit status   $status${summary:+ ($summary)}"
echo "wall time     $(minutes "$wall") ($(printf %.0f "$wall") s)"
echo "CPU time      $(minutes "$cpu") ($(printf %.0f "$user") s user + $(printf %.0f "$system") s system)"
[[ -n $tests ]] && echo "test time     $tests (ctest's wall time)"
if [[ -f $ninja_log ]]; then
  echo
  bash scripts/ninja-log-summary.sh "$ninja_log"
  cp "$ninja_log" "$work/ninja_log"
fi
if $keep; then
  echo
  echo "ci-time: kept $work (the clone, its build folder, the run's output)"
fi
exit $status
}

main "$@"
exit
