#!/usr/bin/env bash
# Installs what is needed, builds the app and runs it against the local API
# server. Extra arguments go to quavel (e.g. --headless --run-for 5).
#
# Only what the app needs is built: the app, the local server and the
# pictures and videos the build makes for them (the tests come with
# scripts/test.sh, the benchmarks with bench/run.sh). CMAKE_BUILD_PARALLEL_LEVEL
# limits the build's jobs.
#
# The server (quavel_devserver) listens on a free loopback port and writes a
# settings file pointing at that port; quavel runs with QUAVEL_SETTINGS set
# to it. The server keeps what the app does in a state file of the sandbox's
# own (build/default/devserver-state/), so a later run in the same sandbox
# (QUAVEL_HOME) finds its account, comments and purchases again, and a fresh
# sandbox starts on fresh content. The server stops when quavel exits; its
# log is build/default/devserver.log. "{webSiteBase}" in an argument becomes
# the server's address, so a page of it can be opened at launch:
#   bash scripts/run.sh --open-url '{webSiteBase}/app/bridge/index.html'
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target quavel quavel_devserver guide_videos sample_pictures development_photos

build=build/default
home=${QUAVEL_HOME:-$HOME/.local/share/quavel}

# The server's state of this sandbox; states of sandboxes that are gone are
# dropped.
state_root=$build/devserver-state
mkdir -p "$state_root"
chmod 700 "$state_root"
for kept in "$state_root"/*/; do
  [ -f "$kept/sandbox" ] || continue
  [ -d "$(cat "$kept/sandbox")" ] || rm -rf "$kept"
done
sandbox_path=$(realpath -m "$home")
state_dir=$state_root/$(printf '%s' "$sandbox_path" | sha1sum | cut -c1-16)
mkdir -p "$state_dir"
printf '%s\n' "$sandbox_path" >"$state_dir/sandbox"
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/quavel-run.XXXXXX")
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$run_dir"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$build/tools/devserver/quavel_devserver" --settings-out "$run_dir/settings.json" \
  --state "$state_dir/state.json" >"$run_dir/server.out" 2>"$build/devserver.log" &
server_pid=$!

# The server announces its port once it listens and the settings file exists.
for _ in $(seq 100); do
  if grep -q '^listening on ' "$run_dir/server.out"; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "the local API server did not start; see $build/devserver.log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^listening on ' "$run_dir/server.out"; then
  echo "the local API server did not announce its port; see $build/devserver.log" >&2
  exit 1
fi
address=$(head -n 1 "$run_dir/server.out" | sed 's/^listening on //')
echo "local API server: $address (log: $build/devserver.log)"

arguments=()
looks_without_window=0
for argument in "$@"; do
  arguments+=("${argument//\{webSiteBase\}/http://$address}")
  case "$argument" in --screenshot | --script | --run-for) looks_without_window=1 ;; esac
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$looks_without_window" = 0 ]; then
  echo "no display: the app runs without a window until Ctrl-C; to see it, add --screenshot FILE or --headless --script FILE (README: The window and the screenshot tool)"
fi

status=0
QUAVEL_SETTINGS="$run_dir/settings.json" "$build/Viedo/quavel" "${arguments[@]}" || status=$?
exit "$status"
