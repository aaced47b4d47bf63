#!/usr/bin/env bash
# Where a build's time went, from its ninja log (build/<preset>/.ninja_log):
# the step time by kind (compiling, linking, archiving, the rest), the
# compile time per target, and the longest steps. Step time is wall time
# per step, so on a loaded machine it runs above the CPU time. A log of
# several builds counts each output's last step only.
#
#   bash scripts/ninja-log-summary.sh [ninja log] [how many steps]
set -euo pipefail
log=${1:-build/asan/.ninja_log}
top=${2:-15}
awk -F'\t' -v top="$top" '
  /^#/ { next }
  { last[$4] = $1 "\t" $2 "\t" $5 }
  END {
    # One command may write several outputs: count it once.
    for (out in last) {
      split(last[out], f, "\t")
      key = last[out]
      if (key in seen) continue
      seen[key] = 1
      secs = (f[2] - f[1]) / 1000
      kind = "other (generators, pictures, videos, checks)"
      if (out ~ /\/standalone\//) kind = "compile-on-its-own check"
      else if (out ~ /\.(o|gch|pch)$/) kind = "compile"
      else if (out ~ /\.a$/) kind = "archive"
      else if (out ~ /\.so(\.[0-9.]+)?$/ || (out !~ /\// || out ~ /\/[^\/.]+$/) && out !~ /^CMakeFiles|\/CMakeFiles\// && out !~ /^(all|build\.ninja|cmake_object_order|install|test)$/) kind = "link"
      time[kind] += secs
      total += secs
      steps[kind]++
      if (kind == "compile" && match(out, /CMakeFiles\/[^\/]+\.dir\//)) {
        target = substr(out, RSTART + 11, RLENGTH - 16)
        per_target[target] += secs
      }
      if (kind == "link") linked[out] = secs
      line[++n] = sprintf("%8.1f s  %s", secs, out)
      dur[n] = secs
    }
    printf "step time     %d min %02d s in %d steps\n", total / 60, total % 60, n
    for (k in time) printf "  %7.0f s %5.1f %%  %5d steps  %s\n", time[k], 100 * time[k] / total, steps[k], k | "sort -rn"
    close("sort -rn")
    print ""
    print "compile time by target (the 12 largest)"
    for (t in per_target) printf "  %7.0f s %5.1f %%  %s\n", per_target[t], 100 * per_target[t] / total, t | "sort -rn | head -12"
    close("sort -rn | head -12")
    print ""
    printf "the %d longest steps\n", top
    for (i = 1; i <= n; i++) print line[i] | ("sort -rn | head -" top)
    close("sort -rn | head -" top)
  }' "$log"
