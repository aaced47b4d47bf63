#!/usr/bin/env bash
# Installs what is needed, builds the app and runs it against the local API
# server. Extra arguments go to quavel (e.g. --headless --run-for 5).
#
# The server (quavel_devserver) listens on a free loopback port and writes a
# settings file pointing at that port; quavel runs with QUAVEL_SETTINGS set
# to it. The server stops when quavel exits; its log is
# build/default/devserver.log. "{webSiteBase}" in an argument becomes the
# server's address, so a page of it can be opened at launch:
#   bash scripts/run.sh --open-url '{webSiteBase}/app/bridge/index.html'
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

build=build/default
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
  >"$run_dir/server.out" 2>"$build/devserver.log" &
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
echo "local API server: $(head -n 1 "$run_dir/server.out" | sed 's/^listening on //') (log: $build/devserver.log)"

base="http://$(head -n 1 "$run_dir/server.out" | sed 's/^listening on //')"
arguments=()
for argument in "$@"; do arguments+=("${argument//\{webSiteBase\}/$base}"); done

status=0
QUAVEL_SETTINGS="$run_dir/settings.json" "$build/Viedo/quavel" "${arguments[@]}" || status=$?
exit "$status"
