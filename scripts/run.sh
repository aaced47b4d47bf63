#!/usr/bin/env bash
# Installs what is needed, builds the app and runs it against the local API
# server. Extra arguments go to quavel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/Viedo/quavel "$@"
