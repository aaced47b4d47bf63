#!/usr/bin/env bash
# Checks that the headers and sources a change touched compile on their
# own: one file per translation unit, without the unity batches and the
# precompiled headers of the regular build (cmake/StandaloneCheck.cmake).
# The regular build cannot see an include that a file forgets as long as an
# earlier file of its batch, or the precompiled headers, supply it. The same
# files then go through clang's syntax check with their own flags, so code
# that gcc takes and clang refuses (the fuzz preset builds with clang) fails
# here rather than in a fuzzing session; clang's warnings are shown, not
# counted. At most three compilers run at a time (CMAKE_BUILD_PARALLEL_LEVEL
# or QUAVEL_CHECK_JOBS say otherwise).
#
#   bash scripts/check-standalone.sh [--all] [build folder]
#
# The build folder (default build/asan) must be configured. --all checks
# every file (a long run). Otherwise the change is what differs from the
# base, uncommitted and new files included; the base is
# QUAVEL_STANDALONE_BASE when set, else the commit where this branch left
# main, else, on main itself, the commit before the last one. Without git
# history there is no change to name and nothing is checked.
set -euo pipefail
cd "$(dirname "$0")/.."

all=false
if [[ ${1:-} == --all ]]; then
  all=true
  shift
fi
build=${1:-build/asan}
if [[ ! -f $build/build.ninja ]]; then
  echo "check-standalone: $build is not a configured Ninja build folder" >&2
  exit 2
fi
jobs=${QUAVEL_CHECK_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-3}}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
if ! command -v clang++ >/dev/null; then
  echo "check-standalone: clang++ is missing: bash scripts/install-deps.sh installs it" >&2
  exit 2
fi

# clang -fsyntax-only over the compile commands (compile_commands.json) of
# the standalone units named on standard input, one path a line; every one
# with no input.
clangCheck() {
  jq -r --rawfile wanted /dev/stdin '
    ($wanted | split("\n") | map(select(length > 0)) | map({(.): true}) | add // {}) as $set
    | .[] | select(.file | test("/standalone/")) | select(($set | length) == 0 or $set[.file])
    | "cd \(.directory | @sh) && \(.command | sub("^\\S+"; "clang++") | sub(" -o \\S+"; "") | sub(" -c "; " ")) -fsyntax-only -Wno-error"
  ' "$build/compile_commands.json" >"$build/clang-check.commands"
  local count
  count=$(wc -l <"$build/clang-check.commands")
  echo "check-standalone: clang's syntax check of $count files"
  ((count == 0)) && return 0
  tr '\n' '\0' <"$build/clang-check.commands" | xargs -0 -P "$jobs" -n 1 sh -c 'eval "$0" || { echo "check-standalone: clang refuses: ${0##* }" >&2; exit 1; }'
}

if $all; then
  cmake --build "$build" --target standalone_check
  clangCheck </dev/null
  exit
fi

changeBase() {
  if [[ -n ${QUAVEL_STANDALONE_BASE:-} ]]; then
    git rev-parse --verify "$QUAVEL_STANDALONE_BASE^{commit}"
    return
  fi
  local head ref base
  head=$(git rev-parse HEAD)
  for ref in main origin/main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$ref")
      if [[ $base != "$head" ]]; then
        echo "$base"
        return
      fi
      break
    fi
  done
  git rev-parse -q --verify "HEAD^1^{commit}" || true
}

if ! git rev-parse -q --verify "HEAD^{commit}" >/dev/null 2>&1; then
  echo "check-standalone: no git history, nothing to check"
  exit 0
fi
base=$(changeBase)
if [[ -z $base ]]; then
  echo "check-standalone: no base commit, nothing to check"
  exit 0
fi

mapfile -t changed < <(
  { git diff --name-only --diff-filter=d "$base" --; git ls-files --others --exclude-standard; } |
    grep -E '\.(h|cpp)$' | sort -u
)
# Each checked file has an object named after its path under standalone/.
mapfile -t objects < <(
  ninja -C "$build" -t targets all | sed -n 's/^\(.*\/standalone\/.*\.o\): .*/\1/p' |
    awk -v list="$(printf '%s\n' "${changed[@]}")" '
      BEGIN { n = split(list, files, "\n"); for (i = 1; i <= n; i++) wanted[files[i]] = 1 }
      { path = $0 }
      sub(/^.*\.dir\/(__\/)*standalone\//, "", path) && sub(/\.cpp\.o$/, "", path) && (path in wanted)'
)
echo "check-standalone: ${#changed[@]} changed headers and sources since ${base:0:12}, ${#objects[@]} of them built here"
if ((${#objects[@]} == 0)); then
  exit 0
fi
cmake --build "$build" --target "${objects[@]}"
root=$(cd "$build" && pwd)
printf "$root/standalone/%s.cpp\n" "${changed[@]}" | clangCheck
